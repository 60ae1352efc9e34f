#include "SaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

QString AskFileToSave(QWidget *parent, const QString &title, const QStringList &filters,
                      const CompleteName &complete)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog would ask about the name typed; the name written may be
    // another, so the question comes once the name is completed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString file = complete(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
        const QFileInfo written(file);
        if (!written.exists() && !written.isSymLink())
            return file;
        // Qt's own question, in the words (and translation) of its dialog.
        const QString question =
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(written.fileName());
        if (QMessageBox::warning(&dialog, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
            QMessageBox::Yes)
            return file;
        dialog.selectFile(written.fileName());
    }
}

CompleteName AddingExtension(const QString &extension, const QString &accepted)
{
    return [extension, accepted](const QString &typed, const QString &) {
        return extension.isEmpty() || typed.endsWith("." + accepted, Qt::CaseInsensitive) ? typed
                                                                                           : typed + "." + extension;
    };
}
