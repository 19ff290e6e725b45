#pragma once
// The machine's current printer. The default printer of a machine is a PDF
// printer: each print job becomes one PDF file in the folder that the machine
// profile names. Code prints the way it would on a real printer: begin a job,
// draw on the canvas in printer pixels inside the page rectangle, begin new
// pages, end the job.

#include <QPainter>
#include <QRect>

#include <filesystem>
#include <memory>
#include <string>

class QPdfWriter;

namespace win {

struct PrinterSettings {
    std::string name = "PDF Printer";
    std::filesystem::path outputFolder;  // where the jobs' PDF files go
    int dpi = 300;                       // printer pixels per inch
    double widthInches = 8.5;            // US Letter
    double heightInches = 11.0;
    double marginInches = 0.25;          // unprintable border on every side
};

class Printer {
public:
    explicit Printer(PrinterSettings settings);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    const PrinterSettings& settings() const { return settings_; }

    // The next job goes to this file instead of a new file in the output
    // folder (used once, then forgotten).
    void setNextJobFile(std::filesystem::path file) { nextJobFile_ = std::move(file); }

    // Starts a job; false when its file cannot be written (nothing is drawn then).
    bool BeginDoc(const std::string& title);
    void NewPage();
    // Ends the job and closes its file.
    void EndDoc();
    bool Printing() const { return painter_ != nullptr; }

    // The canvas of the current page; null outside a job.
    QPainter* Canvas() { return painter_.get(); }
    // The canvas's clipping rectangle: the printable area of the page in
    // printer pixels, with (0, 0) at its top-left corner.
    QRect ClipRect() const;
    int PageNumber() const { return pageNumber_; }
    // The file written by the last job that began.
    const std::filesystem::path& JobFile() const { return jobFile_; }

private:
    std::filesystem::path nextFreeFile(const std::string& title) const;

    PrinterSettings settings_;
    std::filesystem::path nextJobFile_;
    std::filesystem::path jobFile_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    int pageNumber_ = 0;
};

}  // namespace win
