#include "generator/launcher/dialog_support.h"

#include <QDir>
#include <QMouseEvent>
#include <QValidator>

void ClickableLineEdit::mousePressEvent(QMouseEvent* event) {
    // The field finishes handling the press before onClick, which may open a modal chooser.
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && onClick) onClick();
}

namespace {
// Refuses typing that would make the text longer than the limit; shortening a longer text
// that the program put there stays possible. The line edit has already taken the proposed
// text when it asks, so the length before the edit is tracked separately.
class TypedLengthValidator final : public QValidator {
public:
    TypedLengthValidator(QLineEdit* edit, int maxChars)
        : QValidator(edit), maxChars_(maxChars), accepted_(edit->text().size()) {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { accepted_ = t.size(); });
    }
    State validate(QString& input, int&) const override {
        // With a limit of 8, a 20-character path set by the program may be shortened to 19, but a
        // 21st character is refused.
        if (input.size() > maxChars_ && input.size() > accepted_) return Invalid;
        return Acceptable;
    }

private:
    int maxChars_;
    qsizetype accepted_;
};

constexpr int64_t kLeadingIntLimit = 1'000'000'000'000'000'000;
}  // namespace

void LimitTyping(QLineEdit* edit, int maxChars) { edit->setValidator(new TypedLengthValidator(edit, maxChars)); }

int64_t ReadLeadingInt(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i].unicode() - '0';
        // Compared before multiplying, so the product cannot overflow. Once the limit is reached,
        // further digits leave the value there.
        value = value > (kLeadingIntLimit - digit) / 10 ? kLeadingIntLimit : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<int64_t> ReadWholeInt(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

QString ChooserDirectory(const QString& name) {
    const QString beside = QStringLiteral("../") + name;
    return QDir(beside).exists() ? beside : name;
}

QString WithoutExtension(const QString& path) {
    // The extension is whatever follows the file name's last dot, of any length (".html" as well as
    // ".sun"); a name without one is kept whole, and a bare trailing dot goes too.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.left(dot) : path;
}

void ShowError(UiServices& ui, const std::exception& error) {
    ui.message(QStringLiteral("Error"), QString::fromUtf8(error.what()));
}

bool ReportingErrors(UiServices& ui, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        ShowError(ui, e);
        return false;
    }
}
