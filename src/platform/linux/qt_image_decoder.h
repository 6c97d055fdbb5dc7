// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/image_decoder.h"

// Qt's image readers, one explicit format at a time.
class QtImageDecoder : public ImageDecoder
{
public:
    // The largest image a decode may allocate, in MiB.
    static constexpr int kAllocationLimitMiB = 256;

    std::optional<QSize> decodedSize(
        const QByteArray &bytes, const QByteArray &format) const override;
};
