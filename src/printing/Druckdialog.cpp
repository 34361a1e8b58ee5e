/*
 * Keeps the print dialog in a function-local static, created on first use; once it is cleared, the
 * next DruckdialogHolen makes a new Qt one.
 */
#include "Druckdialog.h"

#include "QtDruckdialog.h"

namespace {

std::shared_ptr<Druckdialog>& installierterDialog()
{
    static std::shared_ptr<Druckdialog> dialog;
    return dialog;
}

} // namespace

Druckdialog& DruckdialogHolen()
{
    auto& dialog = installierterDialog();
    if (!dialog)
        dialog = std::make_shared<QtDruckdialog>();
    return *dialog;
}

std::shared_ptr<Druckdialog> DruckdialogSetzen(std::shared_ptr<Druckdialog> dialog)
{
    std::swap(installierterDialog(), dialog);
    return dialog;
}
