#pragma once

#include "app/visit_preview.h"
#include "support/fake_store_view.h"

// Keeps the visits previewed in the fake store's record.
class FakeVisitPreview final : public VisitPreview
{
public:
    explicit FakeVisitPreview(FakeStoreView &store)
        : m_store(store)
    {
    }

    void previewVisit(const Moment &visit) override
    {
        m_store.calls << QStringLiteral("previewVisit");
        m_store.previewed.append(visit);
    }

private:
    FakeStoreView &m_store;
};
