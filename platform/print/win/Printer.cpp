/*
 * Prints each job to its own PDF through QPdfWriter, with a QPainter as the canvas. BeginDoc picks
 * the file, either the one-shot nextJobFile_ or the next free numbered name in the output folder.
 * It then sets the title, resolution, page size and margins, and begins the painter. A job is open
 * exactly while painter_ exists: NewPage does nothing outside a job, and the destructor ends any
 * open job.
 */
#include "win/Printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cctype>
#include <cstdio>
#include <system_error>
#include <utility>

namespace win {

namespace {

// A job title becomes part of a file name: keep letters, digits and a few
// harmless characters.
std::string fileSafe(const std::string& title)
{
    std::string out;
    for (unsigned char c : title)
        out += (std::isalnum(c) || c == '-' || c == '_') ? static_cast<char>(c) : '_';
    return out.empty() ? std::string("job") : out;
}

}  // namespace

Printer::Printer(PrinterSettings settings) : settings_(std::move(settings)) {}

Printer::~Printer()
{
    if (Printing())
        EndDoc();
}

std::filesystem::path Printer::nextFreeFile(const std::string& title) const
{
    std::error_code ec;
    // The first missing name wins: "0001-title.pdf", then "0002-title.pdf" and so on.
    for (int n = 1;; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", n);
        auto file = settings_.outputFolder / (std::string(number) + "-" + fileSafe(title) + ".pdf");
        if (!std::filesystem::exists(file, ec))
            return file;
    }
}

bool Printer::BeginDoc(const std::string& title)
{
    // A job still open is ended, and its file closed, before the new one starts.
    if (Printing())
        EndDoc();
    std::error_code ec;
    if (!nextJobFile_.empty()) {
        // exchange empties nextJobFile_, so a set file serves one job only.
        jobFile_ = std::exchange(nextJobFile_, {});
        if (jobFile_.has_parent_path())
            std::filesystem::create_directories(jobFile_.parent_path(), ec);
    } else {
        // Errors from creating folders are ignored here. A file that cannot be written shows up
        // when the painter fails to begin.
        std::filesystem::create_directories(settings_.outputFolder, ec);
        jobFile_ = nextFreeFile(title);
    }
    writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(jobFile_.string()));
    writer_->setTitle(QString::fromStdString(title));
    writer_->setCreator(QString::fromStdString(settings_.name));
    writer_->setResolution(settings_.dpi);
    const QPageSize size(QSizeF(settings_.widthInches, settings_.heightInches), QPageSize::Inch);
    // The default 0.25-inch margin becomes 18 points.
    const double m = settings_.marginInches * 72.0;  // QPageLayout margins in points
    writer_->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Point));
    painter_ = std::make_unique<QPainter>();
    // On failure both objects are dropped, so Printing() stays false and Canvas() returns null.
    if (!painter_->begin(writer_.get())) {
        painter_.reset();
        writer_.reset();
        return false;
    }
    pageNumber_ = 1;
    return true;
}

void Printer::NewPage()
{
    if (!Printing())
        return;
    writer_->newPage();
    ++pageNumber_;
}

void Printer::EndDoc()
{
    // The painter is ended before the writer it draws on is destroyed.
    if (painter_)
        painter_->end();
    painter_.reset();
    writer_.reset();
}

QRect Printer::ClipRect() const
{
    if (!writer_)
        return {};
    // For US Letter at 300 dpi with 0.25-inch margins, the paint rectangle is 2400 by 3150 pixels.
    // Its offset is dropped so the origin is the printable corner.
    const QRect paint = writer_->pageLayout().paintRectPixels(settings_.dpi);
    return QRect(0, 0, paint.width(), paint.height());
}

}  // namespace win
