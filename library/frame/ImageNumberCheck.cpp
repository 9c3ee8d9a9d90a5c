/*
 * Checks an image number against the image count and builds the diagnostic text for a refused
 * number or an acquisition that is not loaded. Both cases share imageNumberMessage and differ in
 * the heading and label layout; the text goes out through showError.
 */
#include "ImageNumberCheck.h"

#include "MessageHelper.h"

namespace vt {

QString imageNumberMessage(const QString &head, const char *exportName, int32_t number, int32_t id,
                           int32_t kind, int32_t imageCount, bool wideLabels)
{
    const QString eol = QStringLiteral("\n\r");
    const QString function = QString::fromLatin1(exportName);
    // The two forms differ in more than padding: this one writes "type", the wide one "Type".
    // Merging them with a variable width would change text that hosts parse.
    if (!wideLabels)
        return head + QString::number(number) + eol + QStringLiteral("Function       :") +
               function + eol + QStringLiteral("Acqui ID       :") + QString::number(id) + eol +
               QStringLiteral("Acqui type     :") + QString::number(kind) + eol +
               QStringLiteral("Acqui NbImg    :") + QString::number(imageCount);
    return head + QString::number(number) + eol + QStringLiteral("Function         :") + function +
           eol + QStringLiteral("Acqui ID         :") + QString::number(id) + eol +
           QStringLiteral("Acqui Type       :") + QString::number(kind) + eol +
           QStringLiteral("Acqui NbImg      :") + QString::number(imageCount);
}

int32_t checkImageNumber(const char *exportName, int32_t number, int32_t id, int32_t kind,
                         int32_t imageCount)
{
    // Negative numbers are refused too. With an image count of 0 no number passes, and 1 is still
    // returned.
    if (number >= 1 && number <= imageCount)
        return number;
    showError(imageNumberMessage(QStringLiteral("Invalid img nr : "), exportName, number, id, kind,
                                 imageCount, false));
    return 1;
}

void showNotLoaded(const char *exportName, int32_t number, int32_t id, int32_t kind,
                   int32_t imageCount)
{
    showError(imageNumberMessage(QStringLiteral("Acqui not loaded : "), exportName, number, id,
                                 kind, imageCount, true));
}

} // namespace vt
