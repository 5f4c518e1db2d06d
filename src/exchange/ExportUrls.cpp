/*
 * Builds the FTP or SFTP URLs written out for file events: FtpUrlStart is called once per
 * connection to make the scheme, the percent-encoded user, the host and the port. FtpUrlLine then
 * appends each event's encoded directory and path to that start.
 */
#include "exchange/ExportUrls.h"

#include <cstdint>

#include "core/ProtocolFields.h"
#include "core/Text.h"
#include "exchange/ExportUrlEncoding.h"

namespace orlith {

std::string FtpUrlStart(const TDb& connection) {
    const bool sftp = connection.Protocol == prSftp;
    std::string host;
    std::int32_t port = 0;
    // No port, or an unreadable one, is the protocol's own, as the check itself would use.
    SplitHostPort(connection.FTPHost, host, port, DefaultPort(connection.Protocol));
    // An anonymous connection always shows "anonymous", whatever FTPUsername holds.
    const std::string user = connection.Anonymous ? "anonymous" : connection.FTPUsername;
    return (sftp ? "sftp://" : "ftp://") +
           (user.empty() ? std::string() : PercentEncodeUserInfo(user) + "@") + host + ":" +
           std::to_string(port);
}

std::string FtpUrlLine(std::string_view urlStart, std::string_view directory,
                       std::string_view path) {
    std::string line(urlStart);
    line += PercentEncodePath(directory);
    line += PercentEncodePath(path);
    return line;
}

}  // namespace orlith
