#pragma once

#include <QString>
#include <QtGlobal>

// The default texture that every start fetches into the program's folder.
inline constexpr char DefaultTextureFileName[] = "Sm_Defence.bmp";
// The whole fetch, connection included, ends after this long.
inline constexpr int DefaultTextureTimeoutMs = 10000;
// A longer body is not a texture of ours: the fetch stops and keeps the old copy.
inline constexpr qint64 MaxDefaultTextureBytes = 64LL * 1024 * 1024;

// The address to fetch from: the environment variable TEXELVUE_TEXTURE_URL when
// it is set and not empty, otherwise the address chosen when the program was built.
QString DefaultTextureUrl();

// Fetches `url` into the file `destination`, blocking until the transfer ends,
// fails or `timeoutMs` have passed. The body goes to a temporary file beside the
// destination, which replaces the destination only after a complete transfer
// with HTTP status 200 (and, when the server states no length, only with a
// picture that the texture loader accepts); on any failure the destination stays as it was and no
// temporary file is left. Returns whether the destination was replaced.
bool FetchDefaultTexture(const QString &url, const QString &destination, int timeoutMs);
