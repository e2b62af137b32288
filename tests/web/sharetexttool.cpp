// The program's own codec on the command line, for the web site's tests: what
// the site reads must be what the program writes, and what the site hands to
// the program (a link of its own scheme) must be what the program reads.
//
//   sharetexttool encode    JSON object on stdin  -> share text
//   sharetexttool link      JSON object on stdin  -> share link
//   sharetexttool decode    share text on stdin   -> compact JSON object
//   sharetexttool readlink  link on stdin         -> compact JSON object
//
// A text or link that does not decode prints the reason on stderr and exits
// with 1; wrong usage exits with 2.

#include "incominglinks.h"
#include "listexchange.h"
#include "sharetext.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

namespace {

std::string readInput()
{
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

int print(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::cout.write(bytes.constData(), bytes.size());
    std::cout.flush();
    return std::cout ? 0 : 1;
}

int refuse(const QString &reason)
{
    std::cerr << reason.toStdString() << '\n';
    return 1;
}

int printDecoded(const QString &text)
{
    const auto decoded = ShareText::decode(text);
    if (!decoded)
        return refuse(decoded.error().message());
    return print(QString::fromStdString(decoded.value().dump()));
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc == 2 ? argv[1] : "";
    const std::string input = readInput();
    if (mode == "encode" || mode == "link") {
        const auto object = nlohmann::ordered_json::parse(input, nullptr, false);
        const auto encoded = ShareText::encode(object);
        if (!encoded)
            return refuse(encoded.error().message());
        return print(mode == "link" ? ListExchange::shareLink(encoded.value()) : encoded.value());
    }
    if (mode == "decode")
        return printDecoded(QString::fromUtf8(input));
    if (mode == "readlink") {
        const QUrl link(QString::fromUtf8(input), QUrl::StrictMode);
        if (!link.isValid())
            return refuse(link.errorString());
        const auto data = IncomingLinks::queryParameter(link.query(QUrl::FullyEncoded), u"data");
        if (!data)
            return refuse(data.error().message);
        if (!data.value())
            return refuse(QStringLiteral("no data parameter"));
        return printDecoded(*data.value());
    }
    std::cerr << "usage: sharetexttool encode|link|decode|readlink < input\n";
    return 2;
}
