#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QObject>

namespace zolvo::testing {

/// Puts Qt's model checker on every list model `viewModel` shows (its properties that are item
/// models) for as long as each model lives: every later reset, insertion, removal and change is
/// checked against the model rules, and a broken one fails the running test. Checking a model
/// twice adds no second checker.
inline void checkModels(QObject* viewModel)
{
    if (!viewModel)
        return;
    const QMetaObject* meta = viewModel->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        auto* model = qobject_cast<QAbstractItemModel*>(meta->property(i).read(viewModel).value<QObject*>());
        if (!model || model->findChild<QAbstractItemModelTester*>(QString(), Qt::FindDirectChildrenOnly))
            continue;
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
    }
}

} // namespace zolvo::testing
