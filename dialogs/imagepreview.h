#pragma once

#include <QString>

// The picture preview of the image dialog as a document of the program's own:
// one <img> from the image store, under a policy that lets the document load
// that picture's origin and nothing else, so a store that answers with a page
// shows nothing of it.
namespace ImagePreview {

// The document for a picture ID, or empty when the ID gives no address (see
// Tags::imagePreviewAddress). A store that is no http(s) address loads nothing.
QString document(const QString &store, const QString &id);

} // namespace ImagePreview
