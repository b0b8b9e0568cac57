// Page-by-page storage of recorded drawing calls.
#include "render/model/spooled_document.h"

namespace zentrope::render {

void SpooledDocument::startPage(double widthInches, double heightInches)
{
    SpooledPage page;
    // Pages are numbered from 1 in the order they are started.
    page.number = static_cast<int>(m_pages.size()) + 1;
    page.widthInches = widthInches;
    page.heightInches = heightInches;
    m_pages.push_back(std::move(page));
}

void SpooledDocument::append(DrawingCall call)
{
    // A call made before any page has been started is dropped.
    if (!m_pages.empty())
        m_pages.back().calls.push_back(std::move(call));
}

void SpooledDocument::setSheetOfPage(std::size_t index, double widthInches, double heightInches)
{
    SpooledPage& page = m_pages.at(index);
    // The origin moves by half the growth, which centres the page. For example, a page 8.5 inches
    // wide on an 11-inch sheet moves 1.25 inches right. The shift is measured from the current
    // size, so repeated calls add up.
    page.originXInches += (widthInches - page.widthInches) / 2;
    page.originYInches += (heightInches - page.heightInches) / 2;
    page.widthInches = widthInches;
    page.heightInches = heightInches;
}

} // namespace zentrope::render
