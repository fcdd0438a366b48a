#pragma once

#include <QString>

#include <optional>

// The two browser options are kept as the text "1" or "0". Read back, the
// text is a whole decimal number: 0 is off, any other number on; no number,
// an empty text or no value at all gives the default.
namespace OptionFlag {

bool read(const std::optional<QString> &text, bool byDefault);
QString text(bool on);

} // namespace OptionFlag
