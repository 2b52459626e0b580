#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpServer>

#include "core/transcript.h"
#include "core/whole_file.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {
namespace {

constexpr int k_program_run_limit_ms = 20000;

// The real process, ended each way the user can end it, exits with 0 and
// leaves its transcript on disk.
TEST(ProgramExit, EveryWayOutEndsWithZero) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const std::string port = std::to_string(closed.serverPort());
    closed.close();

    for (const char* way : {"exit_button", "tray_menu", "window_closed"}) {
        SCOPED_TRACE(way);
        TemporaryFolder folder;
        // Nothing listens there, so start-up does not wait for a server.
        ASSERT_NE(write_whole_file(folder.path() / "mivvo.ini",
                                   "[Settings]\nserver_host=127.0.0.1\nserver_port=" + port + "\n"),
                  0);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(MIVVO_QUIT_PROBE, {QString::fromStdString(folder.path().string()), way});
        ASSERT_TRUE(program.waitForFinished(k_program_run_limit_ms)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_EQ(read_whole_file(folder.path() / "message.htm"), welcome_block());
    }
}

}  // namespace
}  // namespace mivvo::testing
