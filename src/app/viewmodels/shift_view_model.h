#pragma once

#include "models/shift.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <optional>

namespace zolvo {

/// The cashier's shift: opening it with the starting cash, cash paid in and out, the X report,
/// and the close with the counted cash and the Z report. Each dialog binds the amount and reason
/// fields and shows formError under them; a refused input keeps what was typed. The X and Z
/// reports print on the receipt printer and save as CSV through the save dialog.
class ShiftViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shiftOpen READ shiftOpen NOTIFY shiftChanged)
    /// "ກະ #3 · ເປີດ 07/03 18:00 · NOY"; empty without a shift.
    Q_PROPERTY(QString shiftText READ shiftText NOTIFY shiftChanged)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountTextChanged)
    Q_PROPERTY(QString reasonText READ reasonText WRITE setReasonText NOTIFY reasonTextChanged)
    /// Why the last input was refused, for the dialog that asked; empty when nothing is wrong.
    Q_PROPERTY(QString formError READ formError NOTIFY formErrorChanged)
    /// What each method brought in: {code, label, payments, amount, expected, counted, difference}.
    /// Only the cash is counted: its expected is the drawer's; the others show what was taken.
    Q_PROPERTY(QVariantList methodRows READ methodRows NOTIFY figuresChanged)
    /// The drawer's lines: {label, amount}, from the starting cash to the paid out.
    Q_PROPERTY(QVariantList cashRows READ cashRows NOTIFY figuresChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY figuresChanged)
    Q_PROPERTY(QString expectedText READ expectedText NOTIFY figuresChanged)
    /// The counted cash: as typed while closing, as stored once closed; empty before.
    Q_PROPERTY(QString countedText READ countedText NOTIFY figuresChanged)
    Q_PROPERTY(QString differenceText READ differenceText NOTIFY figuresChanged)
    /// -1 the drawer is short, 1 over, 0 right (or not counted yet).
    Q_PROPERTY(int differenceSign READ differenceSign NOTIFY figuresChanged)
    /// The figures shown are the Z report of the shift just closed.
    Q_PROPERTY(bool closed READ closed NOTIFY figuresChanged)
    /// What became of the last printout, in Lao; empty before one.
    Q_PROPERTY(QString printText READ printText NOTIFY printTextChanged)
    Q_PROPERTY(bool printFailed READ printFailed NOTIFY printTextChanged)
    Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)

public:
    static inline const QString kAmountNeeded = QStringLiteral(QT_TR_NOOP("ກະລຸນາໃສ່ຈຳນວນເງິນເປັນຕົວເລກ"));
    static inline const QString kOpened = QStringLiteral(QT_TR_NOOP("✓ ເປີດກະແລ້ວ"));
    static inline const QString kPaidIn = QStringLiteral(QT_TR_NOOP("✓ ບັນທຶກເງິນເຂົ້າແລ້ວ"));
    static inline const QString kPaidOut = QStringLiteral(QT_TR_NOOP("✓ ບັນທຶກເງິນອອກແລ້ວ"));
    static inline const QString kClosedMessage = QStringLiteral(QT_TR_NOOP("✓ ປິດກະແລ້ວ"));
    static inline const QString kClosedButNotPrinted =
        QStringLiteral(QT_TR_NOOP("ປິດກະແລ້ວ ແຕ່ພິມລາຍງານ Z ບໍ່ອອກ — "));
    static inline const QString kSavedPrefix = QStringLiteral(QT_TR_NOOP("✓ ບັນທຶກໄປ: "));

    explicit ShiftViewModel(QObject* parent = nullptr);

    bool shiftOpen() const { return m_shift.has_value() && m_shift->isOpen(); }
    QString shiftText() const;
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString& text);
    QString reasonText() const { return m_reasonText; }
    void setReasonText(const QString& text);
    QString formError() const { return m_formError; }
    QVariantList methodRows() const;
    QVariantList cashRows() const;
    QString totalText() const;
    QString expectedText() const;
    QString countedText() const;
    QString differenceText() const;
    int differenceSign() const;
    bool closed() const { return m_closed; }
    QString printText() const { return m_printText; }
    bool printFailed() const { return m_printFailed; }
    bool printing() const { return m_printing; }

    /// Reads the open shift and its figures afresh (the X report of the moment).
    Q_INVOKABLE void refresh();
    /// Empties the fields and the error, and leaves a Z shown before: a dialog opens fresh.
    Q_INVOKABLE void resetForm();
    /// Opens a shift with the typed starting cash (0 allowed); true when it opened.
    Q_INVOKABLE bool openShift();
    /// Records the typed amount and reason as cash put in (or taken out); true when stored.
    Q_INVOKABLE bool payIn();
    Q_INVOKABLE bool payOut();
    /// Closes the shift the figures were shown for with the typed count, then prints the Z report.
    /// The close is stored whatever becomes of the printout.
    Q_INVOKABLE void closeShift();
    QCoro::Task<> closeShiftAsync();
    /// Prints the figures shown: the X report, or the Z report of the shift just closed.
    Q_INVOKABLE void printReport();
    QCoro::Task<> printReportAsync();

    /// The save dialog's flow for the figures shown, as the sales report's CSV export.
    Q_INVOKABLE void requestExport();
    Q_INVOKABLE void chooseExportFile(const QUrl& file);
    Q_INVOKABLE void confirmOverwrite();
    Q_INVOKABLE void cancelExport();
    QCoro::Task<> saveExportAsync(QString path);

Q_SIGNALS:
    void shiftChanged();
    void amountTextChanged();
    void reasonTextChanged();
    void formErrorChanged();
    void figuresChanged();
    void printTextChanged();
    void printingChanged();
    /// The screen opens its save dialog titled `title` with `suggestedName` preselected.
    void saveFileRequested(const QString& title, const QString& suggestedName);
    /// The chosen file exists: the screen asks before replacing it.
    void overwriteConfirmationRequested(const QString& fileName);

protected:
    void contextReady() override;

private:
    std::optional<double> typedAmount() const;
    bool move(bool in);
    void setFormError(const QString& text);
    void setSummary(std::optional<ShiftSummary> summary, bool closed);
    void setPrintResult(const QString& text, bool failed);
    void setPrinting(bool on);
    std::optional<qint64> userId() const;

    std::optional<Shift> m_shift;
    std::optional<ShiftSummary> m_summary;
    bool m_closed = false;
    QString m_amountText;
    QString m_reasonText;
    QString m_formError;
    QString m_printText;
    bool m_printFailed = false;
    bool m_printing = false;
    QString m_pendingPath;
    bool m_exportPending = false;
};

} // namespace zolvo
