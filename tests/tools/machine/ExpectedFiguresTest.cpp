// machine drives --expected: the figures of every simulated drive, as text
// and as JSON, the same as the drive model states in process.

#include "Commands.h"
#include "MachineFixture.h"

#include "sim/OpticalDrive.h"
#include "win/Drive.h"
#include "win/Machine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

namespace {

// Runs a command and keeps only its standard output.
std::string run(const std::string& command) { return testsupport::runCommand(command).output; }

class ExpectedFiguresTool : public testsupport::MachineFixture {};

// Adds a host-folder CD-ROM on E and a simulated 4x CLV drive on F, saves and reopens the machine,
// then asks the tool for JSON. The object's keys must be exactly D: and F:. Each drive's arrays
// and scalars must match, within 0.001, the figures that the in-process drive model reports.
TEST_F(ExpectedFiguresTool, JsonHasEveryKeyPerSimulatedDrive) {
    auto& m = win::Machine::current();
    // A host-folder CD-ROM drive is not simulated and not listed.
    m.profile().set("Drive E", "type", "cdrom");
    m.profile().set("Drive E", "host", "drives/e");
    m.profile().set("Drive F", "type", "cdrom");
    m.profile().set("Drive F", "device", "sim:4x-clv");
    std::string error;
    ASSERT_TRUE(m.saveProfile(&error)) << error;
    // The tool reads the saved machine.ini, and the reopen makes the in-process model see the same
    // drives.
    reopen();

    const std::string out = run(std::string(MACHINE_TOOL_PATH) + " --machine '" + machineFolder().string() +
                                "' drives --expected --json");
    QJsonParseError parseError;
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(out), &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << out;
    const auto root = doc.object();
    // D: appears without being set here, and E:, which is not simulated, is absent.
    EXPECT_EQ(root.keys(), (QStringList{"D:", "F:"}));
    for (char letter : {'D', 'F'}) {
        SCOPED_TRACE(letter);
        const auto want = win::Machine::current().drive(letter)->optical()->expected();
        const auto drive = root[QString("%1:").arg(letter)].toObject();
        const auto read16k = drive["read16k"].toArray();
        const auto read2k = drive["read2k"].toArray();
        // Both read arrays hold nine figures.
        ASSERT_EQ(read16k.size(), 9);
        ASSERT_EQ(read2k.size(), 9);
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(read16k[i].toDouble(), want.read16k[i], 0.001);
            EXPECT_NEAR(read2k[i].toDouble(), want.read2k[i], 0.001);
        }
        const std::pair<const char*, double> scalars[] = {
            {"randomAccessMs", want.randomAccessMs}, {"fullStrokeMs", want.fullStrokeMs},
            {"burst2k", want.burst2k}, {"burst8k", want.burst8k}, {"burst16k", want.burst16k},
            {"cpu4x", want.cpu4x}, {"cpu8x", want.cpu8x}, {"cpu12x", want.cpu12x}};
        for (const auto& [key, value] : scalars) {
            // Each scalar must be present as a JSON number, not just convertible to one.
            ASSERT_TRUE(drive[key].isDouble()) << key;
            EXPECT_NEAR(drive[key].toDouble(), value, 0.001) << key;
        }
    }
    // The text form names the drives and their presets.
    const std::string text =
        run(std::string(MACHINE_TOOL_PATH) + " --machine '" + machineFolder().string() + "' drives --expected");
    EXPECT_NE(text.find("D:  simulated 24x-cav"), std::string::npos) << text;
    EXPECT_NE(text.find("F:  simulated 4x-clv"), std::string::npos) << text;
    // The text form also leaves out the host-folder drive.
    EXPECT_EQ(text.find("E:"), std::string::npos) << text;
}

}  // namespace
