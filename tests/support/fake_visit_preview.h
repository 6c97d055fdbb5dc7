#pragma once

#include "app/visit_preview.h"
#include "support/fake_store_view.h"

// Keeps the visits previewed in the fake store's record.
class FakeVisitPreview final : public VisitPreview, private FakeStoreDoor
{
public:
    using FakeStoreDoor::FakeStoreDoor;

    void previewVisit(const Moment &visit) override
    {
        m_store.calls << QStringLiteral("previewVisit");
        m_store.previewed.append(visit);
    }
};
