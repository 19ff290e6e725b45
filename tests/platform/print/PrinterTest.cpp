/*
 * Tests win::Printer, which turns each print job into a PDF file: BeginDoc opens a job and its
 * canvas, NewPage starts another page, EndDoc finishes the file, and JobFile names it. Files go to
 * the settings' output folder unless setNextJobFile names one for the next job only. The PDFs are
 * checked with the pdfinfo and pdftotext command-line tools, and one QGuiApplication is made for
 * the whole program because painting needs one.
 */
#include "win/Printer.h"

#include <QGuiApplication>

#include "Commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command)
{
    return testsupport::runCommand(command).output;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static, because Qt requires argc and argv to outlive the application object, which is
        // never deleted.
        static int argc = 1;
        static char name[] = "print_test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            app_ = new QGuiApplication(argc, argv);  // lives for the whole test program
        // The process id and test name keep concurrent runs and tests apart; removing the folder
        // first clears what an earlier failed run left.
        folder_ = fs::temp_directory_path() / ("print_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    // A failed test keeps its folder for inspection.
    void TearDown() override { if (!HasFailure()) fs::remove_all(folder_); }

    win::PrinterSettings settings() const
    {
        win::PrinterSettings s;
        s.outputFolder = folder_ / "jobs";
        return s;
    }

    fs::path folder_;
    static inline QGuiApplication* app_ = nullptr;
};

TEST_F(PrinterTest, EachJobIsANewPdfInTheOutputFolderWithItsPages)
{
    win::Printer printer(settings());
    std::vector<fs::path> files;
    for (int job = 0; job < 2; ++job) {
        ASSERT_TRUE(printer.BeginDoc("Results"));
        EXPECT_EQ(printer.PageNumber(), 1);
        printer.Canvas()->drawText(100, 100, QStringLiteral("page one"));
        printer.NewPage();
        printer.Canvas()->drawText(100, 100, QStringLiteral("page two"));
        EXPECT_EQ(printer.PageNumber(), 2);
        printer.EndDoc();
        EXPECT_FALSE(printer.Printing());
        files.push_back(printer.JobFile());
    }
    ASSERT_NE(files[0], files[1]);
    for (const auto& f : files) {
        EXPECT_EQ(f.parent_path(), folder_ / "jobs");
        ASSERT_TRUE(fs::exists(f));
        // tr -s squeezes pdfinfo's padding spaces so the page count matches as "Pages: 2".
        EXPECT_NE(run("pdfinfo '" + f.string() + "' | tr -s ' '").find("Pages: 2\n"), std::string::npos);
        const std::string text = run("pdftotext '" + f.string() + "' -");
        EXPECT_LT(text.find("page one"), text.find("page two"));
    }
}

TEST_F(PrinterTest, PageRectangleIsThePrintableAreaInPrinterPixels)
{
    win::Printer printer(settings());
    EXPECT_TRUE(printer.ClipRect().isNull());
    ASSERT_TRUE(printer.BeginDoc("Size"));
    // US Letter at 300 dpi less a quarter inch on every side.
    EXPECT_EQ(printer.ClipRect(), QRect(0, 0, 2400, 3150));
    printer.EndDoc();
}

TEST_F(PrinterTest, NextJobFileIsUsedOnceThenTheFolderAgain)
{
    win::Printer printer(settings());
    const fs::path chosen = folder_ / "out" / "chosen.pdf";
    printer.setNextJobFile(chosen);
    ASSERT_TRUE(printer.BeginDoc("One"));
    printer.EndDoc();
    EXPECT_EQ(printer.JobFile(), chosen);
    EXPECT_TRUE(fs::exists(chosen));
    ASSERT_TRUE(printer.BeginDoc("Two"));
    printer.EndDoc();
    EXPECT_EQ(printer.JobFile().parent_path(), folder_ / "jobs");
}

TEST_F(PrinterTest, UnwritableTargetFailsTheJobWithoutACanvas)
{
    // A plain file where a folder is needed makes the target's directory impossible to create.
    fs::create_directories(folder_);
    std::ofstream(folder_ / "file") << "x";
    win::Printer printer(settings());
    printer.setNextJobFile(folder_ / "file" / "cannot.pdf");
    EXPECT_FALSE(printer.BeginDoc("Fails"));
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Canvas(), nullptr);
}

}  // namespace
