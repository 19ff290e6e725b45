/*
 * Builds the fixed-size details dialog: a list across the top in a fixed-width font, its rows held
 * at 15 pixels, and an Ok button that closes it. Lines are appended one at a time, and ShowModal
 * blocks until the dialog ends.
 */
#include "udetail/Tfdetail.h"

#include "core/ProductText.h"
#include "ustart/UiMetrics.h"

#include "win/Codepage.h"

#include <QListWidget>
#include <QPushButton>

namespace spindrel {

namespace {

// Outer size 640 x 389 less the frame and the caption bar.
constexpr int kClientWidth = 632;
constexpr int kClientHeight = 362;
constexpr int kItemHeight = 15;

}  // namespace

Tfdetail::Tfdetail(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fdetail"));
    setWindowTitle(QString::fromLatin1(kVersionTitle) + QStringLiteral(" - Test Details"));
    setFont(DialogFont());
    setFixedSize(kClientWidth, kClientHeight);

    lb = new QListWidget(this);
    lb->setObjectName(QStringLiteral("lb"));
    // The list is 321 pixels high, leaving room for Ok from 330 to 355 inside the 362-pixel client
    // area.
    lb->setGeometry(0, 0, 632, 321);
    lb->setFont(FixedFont());
    lb->setUniformItemSizes(true);
    // Uniform item sizes plus this style keep every row exactly kItemHeight high.
    lb->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; padding: 0px; }").arg(kItemHeight));

    Ok = new QPushButton(QStringLiteral("Ok"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setGeometry(306, 330, 75, 25);
    connect(Ok, &QPushButton::clicked, this, &Tfdetail::OkClick);
    CenterOnScreen(*this);
}

void Tfdetail::AddLine(const std::string& ansiLine)
{
    // Report lines arrive in the ANSI code page and are converted for display.
    lb->addItem(QString::fromStdString(win::ansiToUtf8(ansiLine)));
}

void Tfdetail::ShowModal()
{
    // Returns only once OkClick or the window's close button ends the dialog.
    exec();
}

void Tfdetail::OkClick()
{
    done(QDialog::Accepted);
}

}  // namespace spindrel
