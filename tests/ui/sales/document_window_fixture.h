#pragma once

#include "core/sales/document_store.h"
#include "ui/sales/rechnungs_form.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <memory>

namespace morvane::test {

// The document window on a temporary data folder, with German number formats.
struct DocumentWindowFixture : ::testing::Test {
    DocumentWindowFixture()
    {
        ws().format = base::FormatSettings::german();
        hooks.session = &session;
        form = std::make_unique<ui::TRechnungsForm>(ws(), hooks);
    }
    app::Workspace &ws() { return *t.ws; }
    template <typename T>
    T *child(const char *name) { return form->findChild<T *>(QString::fromUtf8(name)); }
    // What another workstation reads from the data folder now.
    sales::DocumentFile onDisk()
    {
        sales::DocumentStore other(ws());
        other.load();
        return other.file();
    }

    TempWorkspace t;
    settings::Session session;
    ui::TRechnungsForm::Hooks hooks;
    std::unique_ptr<ui::TRechnungsForm> form;
};

}  // namespace morvane::test
