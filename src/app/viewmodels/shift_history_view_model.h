#pragma once

#include "services/sales_report.h"
#include "viewmodels/shift_history_model.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace zolvo {

/// The owner's shift history: the shifts opened in the chosen period (today, the last 7 or 30
/// days) with their times, people and cash figures, and the list as a CSV file.
class ShiftHistoryViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zolvo::ShiftHistoryModel* shifts READ shifts CONSTANT)
    /// "today", "last7" or "last30".
    Q_PROPERTY(QString period READ period NOTIFY periodChanged)
    /// The sum of the differences of the closed shifts listed, signed.
    Q_PROPERTY(QString differenceTotal READ differenceTotal NOTIFY listChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    explicit ShiftHistoryViewModel(QObject* parent = nullptr);

    ShiftHistoryModel* shifts() const { return m_model; }
    QString period() const { return SalesReport::optionName(m_option); }
    QString differenceTotal() const;
    bool empty() const { return m_model->rowCount() == 0; }
    bool exporting() const { return m_exporting; }

    Q_INVOKABLE void selectPeriod(const QString& name);
    Q_INVOKABLE void load();
    Q_INVOKABLE void requestExport();
    Q_INVOKABLE void chooseExportFile(const QUrl& file);
    Q_INVOKABLE void confirmOverwrite();
    Q_INVOKABLE void cancelExport();
    QCoro::Task<> saveExportAsync(QString path);

Q_SIGNALS:
    void periodChanged();
    void listChanged();
    void exportingChanged();
    void saveFileRequested(const QString& title, const QString& suggestedName);
    void overwriteConfirmationRequested(const QString& fileName);

protected:
    void contextReady() override { load(); }

private:
    ReportPeriod currentPeriod() const;

    ShiftHistoryModel* m_model;
    RangeOption m_option = RangeOption::Last7;
    bool m_exporting = false;
    bool m_exportPending = false;
    QString m_pendingPath;
};

} // namespace zolvo
