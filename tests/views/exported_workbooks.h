#pragma once
// Exports go into a temporary folder and are recorded instead of opened; a test
// reads the last one back.

#include "platform/shell.h"
#include "platform/workbook/workbook_reader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ExportedWorkbooks {
public:
    ExportedWorkbooks() : previous_(qgetenv("LANXU_EXPORT_DIR"))
    {
        qputenv("LANXU_EXPORT_DIR", dir_.filePath("导出").toUtf8());
    }
    ~ExportedWorkbooks()
    {
        if (previous_.isNull())
            qunsetenv("LANXU_EXPORT_DIR");
        else
            qputenv("LANXU_EXPORT_DIR", previous_);
    }

    int count() const { return int(shell_.openedFiles().size()); }
    // The first sheet of the workbook opened last, or nullptr.
    const platform::WorkbookSheet *lastSheet()
    {
        if (shell_.openedFiles().isEmpty())
            return nullptr;
        reader_ = std::make_unique<platform::WorkbookReader>();
        if (!reader_->open(shell_.openedFiles().back()))
            return nullptr;
        return reader_->sheetAt(0);
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    platform::RecordingShell shell_;
    std::unique_ptr<platform::WorkbookReader> reader_;
};
