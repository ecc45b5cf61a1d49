// Runs the behaviour tests inside one QApplication with Qt's high-DPI scaling
// off, as in the program. By default on Qt's offscreen platform with a
// 1920 x 1080 screen at 96 dpi; a suite whose name holds one of the keywords
// below gets that screen instead (and a run that names none leaves those
// suites out), and suites named *X11* run on the X server named by DISPLAY
// when there is one.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

namespace {

const char* screenFor(const std::string& filter) {
    if (filter.find("SmallScreen") != std::string::npos) return "small";
    if (filter.find("HighDpi") != std::string::npos) return "highdpi";
    if (filter.find("WideScreen") != std::string::npos) return "wide";
    return "default";
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ::testing::InitGoogleTest(&argc, argv);
    std::string filter = ::testing::GTEST_FLAG(filter);
    const std::string screen = screenFor(filter);
    // A run that does not ask for a special screen leaves out the suites that need one.
    if (screen == "default") {
        filter += filter.find('-') == std::string::npos ? "-" : ":";
        filter += "*SmallScreen*:*HighDpi*:*WideScreen*";
        ::testing::GTEST_FLAG(filter) = filter;
    }
    if (filter.find("X11") != std::string::npos && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        const std::string platform = std::string("offscreen:configfile=") + BOARD_TEST_DATA +
                                     "/screens/" + screen + ".json";
        qputenv("QT_QPA_PLATFORM", platform.c_str());
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
