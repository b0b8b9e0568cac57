// The HTTP statuses the service answers with. A refusal is an Error whose
// number is its status, so the steps of a request return the one result
// type of the whole system and the answer takes the status from the error.
#pragma once

namespace zentrope::http_status {

inline constexpr int ok = 200;
inline constexpr int noContent = 204;
inline constexpr int badRequest = 400;
inline constexpr int unauthorized = 401;
inline constexpr int notFound = 404;
inline constexpr int payloadTooLarge = 413;
inline constexpr int unsupportedMediaType = 415;
inline constexpr int unprocessableContent = 422;
inline constexpr int internalError = 500;
inline constexpr int serviceUnavailable = 503;
inline constexpr int gatewayTimeout = 504;

} // namespace zentrope::http_status
