#include <QCommandLineParser>
#include <QCoreApplication>
#include <iostream>

#include "core/request_cipher.h"
#include "core/settings.h"
#include "tools/chat-server/chat_server.h"
#include "tools/chat-server/descriptor_limit.h"

namespace {

// The client's defaults, so that a client without settings finds it.
constexpr quint16 k_default_port = 14141;

// Where the clients can reach it, bracketed when it is an IPv6 address.
std::string endpoint_text(const QHostAddress& address, quint16 port) {
    std::string host = address.toString().toStdString();
    if (address.protocol() == QAbstractSocket::IPv6Protocol) host = "[" + host + "]";
    return host + ":" + std::to_string(port);
}

int refuse(const std::string& message) {
    std::cerr << "mivvo-chat-server: " << message << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("mivvo-chat-server");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "A chat server for Mivvo clients: pairs strangers and relays their lines.");
    parser.addHelpOption();
    const QCommandLineOption listen_option("listen", "The address to listen on.", "address", "127.0.0.1");
    const QCommandLineOption port_option(
        "port", "The TCP port; 0 picks a free one. Either way the first line on standard output names it.",
        "port", QString::number(k_default_port));
    const QCommandLineOption password_option("password",
                                             "The password requests are encrypted with: three upper-case "
                                             "ASCII letters, as the clients' request_password.",
                                             "password",
                                             QString::fromUtf8(mivvo::k_default_request_password));
    parser.addOptions({listen_option, port_option, password_option});
    parser.process(application);
    if (!parser.positionalArguments().isEmpty())
        return refuse("unexpected argument " + parser.positionalArguments().first().toStdString());

    QHostAddress address;
    if (!address.setAddress(parser.value(listen_option)))
        return refuse("--listen wants an IP address, not " + parser.value(listen_option).toStdString());
    bool port_ok = false;
    const uint port = parser.value(port_option).toUInt(&port_ok);
    if (!port_ok || port > 65535)
        return refuse("--port wants a number from 0 to 65535, not " +
                      parser.value(port_option).toStdString());
    // The clients take nothing else as their password, so a server with any
    // other could talk to none of them.
    const std::string password = parser.value(password_option).toStdString();
    if (!mivvo::is_request_password(password))
        return refuse(
            "--password wants three upper-case ASCII letters (A to Z), as the clients' "
            "request_password");

    // Deriving a password's key takes a while; better now than while the
    // first client waits, and a cipher library that cannot work stops us
    // here.
    if (mivvo::encrypt_data("", password, mivvo::k_request_algorithm).empty()) {
        std::cerr << "mivvo-chat-server: the request cipher is not available" << std::endl;
        return 1;
    }

    // Each client holds a descriptor, so the most this process may have
    // before the first client comes.
    if (const std::string line = mivvo::raise_descriptor_limit(); !line.empty()) mivvo::log_line(line);

    mivvo::ChatServer server(password);
    if (!server.listen(address, static_cast<quint16>(port))) {
        std::cerr << "mivvo-chat-server: cannot listen on "
                  << endpoint_text(address, static_cast<quint16>(port)) << ": "
                  << server.error_text().toStdString() << std::endl;
        return 1;
    }
    std::cout << "listening on " << endpoint_text(server.address(), server.port()) << std::endl;
    return QCoreApplication::exec();
}
