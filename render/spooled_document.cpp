// Page-by-page storage of recorded drawing calls.
#include "render/spooled_document.h"

namespace zentrope::render {

void SpooledDocument::startPage(double widthInches, double heightInches)
{
    SpooledPage page;
    // Pages are numbered from 1 in the order they are started, so the third startPage call makes
    // page 3.
    page.number = static_cast<int>(m_pages.size()) + 1;
    page.widthInches = widthInches;
    page.heightInches = heightInches;
    m_pages.push_back(std::move(page));
}

void SpooledDocument::append(DrawingCall call)
{
    // A call that comes before any startPage has no page to go on and is dropped.
    if (!m_pages.empty())
        m_pages.back().calls.push_back(std::move(call));
}

} // namespace zentrope::render
