#pragma once

#include "catalogue.h"

#include <QString>

#include <atomic>

// What the system's two ways of reading and writing files share.
namespace FileIO::Detail {

constexpr qsizetype Chunk = 1024 * 1024; // a stop waits for one at most

inline bool stopped(const std::atomic<bool> *stop)
{
    return stop && stop->load();
}

inline QString stoppedReason()
{
    return Catalogue::text("StepCancel");
}

inline QString tooLarge(qint64 size, qint64 maxSize)
{
    constexpr qint64 MB = 1024 * 1024;
    return Catalogue::text("ReasonTooLarge").arg((size + MB - 1) / MB).arg(maxSize / MB);
}

} // namespace FileIO::Detail
