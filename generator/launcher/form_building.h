#pragma once
// Building the controls of a form: every control gets its name as objectName.
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "generator/launcher/dialog_support.h"

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A file field: shows a path without extension, opens a chooser when clicked.
inline ClickableLineEdit* FileField(QWidget* parent, const char* name, const QString& text, int typedLimit) {
    auto* edit = Named(new ClickableLineEdit(text, parent), name);
    LimitTyping(edit, typedLimit);
    edit->setMinimumWidth(220);
    return edit;
}

inline QLineEdit* TextField(QWidget* parent, const char* name, const QString& text, int maxLength) {
    auto* edit = Named(new QLineEdit(text, parent), name);
    edit->setMaxLength(maxLength);
    return edit;
}

// The OK / Cancel row of a dialog. OK runs onOk and then closes the dialog, whatever onOk
// found; Cancel closes it.
template <typename OnOk>
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, OnOk onOk) {
    ok = Named(new QPushButton(QStringLiteral("OK"), dialog), "OKBtn");
    cancel = Named(new QPushButton(QStringLiteral("Cancel"), dialog), "CancelBtn");
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, onOk] {
        onOk();
        dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Fixed-size dialog with the given form name and caption.
inline void SetUpDialog(QDialog* dialog, const char* formName, const QString& caption) {
    dialog->setObjectName(QString::fromLatin1(formName));
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
}

inline void FixSize(QDialog* dialog) { dialog->layout()->setSizeConstraint(QLayout::SetFixedSize); }
