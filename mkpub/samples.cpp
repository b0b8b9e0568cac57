// The sample documents, laid out by hand in inches.
#include "mkpub/samples.h"

#include "mkpub/artwork.h"
#include "mkpub/writer.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

namespace zentrope::mkpub {

namespace {

// The palette the samples draw from; ink is also the default text colour of text() below.
constexpr Color white{255, 255, 255};
constexpr Color ink{0x22, 0x22, 0x33};
constexpr Color leaf{0x2E, 0x8B, 0x57};
constexpr Color sunflower{0xFF, 0xC1, 0x25};
constexpr Color coral{0xF0, 0x6C, 0x5B};
constexpr Color navy{0x1F, 0x3A, 0x68};
constexpr Color sky{0xD6, 0xE8, 0xF5};
constexpr Color cream{0xFF, 0xF6, 0xE0};
constexpr Color wine{0x7B, 0x1E, 0x3A};

// Builds one styled run; left at their defaults, a run is 12-point ink in Liberation Sans.
Run text(std::string words, double size = 12, Color color = ink, std::string font = "Liberation Sans")
{
    Run run;
    run.text = std::move(words);
    run.sizePoints = size;
    run.color = color;
    run.font = std::move(font);
    return run;
}

// Takes the run by value and returns the changed copy, so it wraps text() directly and can nest
// with italic.
Run bold(Run run)
{
    run.bold = true;
    return run;
}

Run italic(Run run)
{
    run.italic = true;
    return run;
}

// A paragraph holding just this run, centred.
Paragraph centred(Run run)
{
    return makeParagraph(run, Alignment::Center);
}

// A fill with no outline, the Stroke slot left empty; styles that need an outline spell out
// ShapeStyle with a Stroke instead.
ShapeStyle filled(Color color)
{
    return ShapeStyle{color, std::nullopt};
}

// Ten corners 36 degrees apart, starting straight up, with outer and inner radii alternating so
// the outline zigzags into a five-pointed star.
std::vector<Point> star(Point centre, double outerRadius, double innerRadius)
{
    std::vector<Point> points;
    for (int corner = 0; corner < 10; ++corner) {
        // Corner 0 sits at minus 90 degrees, where the sine is minus one, so with y growing down
        // the page it is the top point: for star({1.3, 1.3}, 0.8, 0.35) that is (1.3, 0.5).
        const double angle = -std::numbers::pi / 2 + corner * std::numbers::pi / 5;
        // Even corners take the outer radius and odd ones the inner, so corner 1 of that star
        // lands at about (1.506, 1.017), 0.35 from the centre at minus 54 degrees.
        const double radius = corner % 2 ? innerRadius : outerRadius;
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

// One US-letter page: a green banner with a sun disc, a star and the title, a coral rule, the body
// text, a framed programme and a navy footer.
NamedDocument flyer()
{
    Document document; // US letter
    Page page;
    // Boxes are {left, top, width, height} in inches: the footer band at top 10.4 and height 0.6
    // ends at 11, the bottom of a letter page.
    page.elements = {
        Shape{ShapeKind::Rectangle, {0, 0, 8.5, 3.2}, filled(leaf)},
        Shape{ShapeKind::Ellipse, {6.2, 0.4, 1.8, 1.8}, filled(sunflower)},
        Polygon{star({1.3, 1.3}, 0.8, 0.35), ShapeStyle{sunflower, Stroke{white, 2}}},
        TextBox{{0.5, 0.9, 7.5, 1.4}, {centred(bold(text("Spring Fair", 54, white, "Liberation Serif")))}},
        TextBox{{0.5, 2.2, 7.5, 0.7}, {centred(italic(text("Saturday 12 April · Town Square · 10 am to 6 pm", 18, cream)))}},
        Line{{0.75, 3.6}, {7.75, 3.6}, Stroke{coral, 3}},
        TextBox{{0.75, 3.9, 7, 4.2},
                {
                    makeParagraph(bold(text("Come and celebrate the season with us!", 20, navy))),
                    makeParagraph(text("Local growers bring seedlings, honey and fresh bread. The brass band "
                                       "plays from noon, and the children's corner has face painting, a puppet "
                                       "show and a treasure hunt through the square.",
                                       14)),
                    Paragraph{{text("Entry is ", 14), bold(text("free", 14, coral)), text(" for everyone.", 14)}, Alignment::Left},
                    makeParagraph(text("Stalls still available: ask at the town hall.", 14), Alignment::Justify),
                }},
        Shape{ShapeKind::Rectangle, {0.75, 8.4, 7, 1.6}, ShapeStyle{cream, Stroke{coral, 1.5}}},
        TextBox{{1, 8.55, 6.5, 1.3},
                {
                    centred(bold(text("Programme", 18, wine))),
                    centred(text("10:00 market opens  ·  12:00 brass band  ·  15:00 pie contest  ·  17:30 raffle", 12)),
                }},
        Shape{ShapeKind::Rectangle, {0, 10.4, 8.5, 0.6}, filled(navy)},
        TextBox{{0.5, 10.45, 7.5, 0.5}, {centred(text("www.example.org/spring-fair", 12, white))}},
    };
    document.pages.push_back(std::move(page));
    return {"Spring fair flyer.pub", std::move(document)};
}

// Five rows of three cells for the newsletter's back page; the first row is the header.
Table eventTable()
{
    const std::vector<std::vector<std::string>> cells = {
        {"Date", "Event", "Place"},
        {"3 May", "Book swap", "Library"},
        {"10 May", "Garden tour", "Elm Street"},
        {"17 May", "Repair café", "Community hall"},
        {"24 May", "Choir evening", "St Mary's"},
    };
    // Only the box is given and the other four members start empty; rows is filled below. The back
    // page's sky rectangle shares this box's left, top and width and is 0.5 inch tall, a fifth of
    // 2.5 inches for five rows.
    Table table{{0.75, 2.1, 7, 2.5}, {}, {}, {}, {}};
    for (std::size_t row = 0; row < cells.size(); ++row) {
        std::vector<std::vector<Paragraph>> tableRow;
        for (const auto& cell : cells[row]) {
            // Header cells are bold navy, the rest plain ink; each cell is a list holding one
            // paragraph.
            Run run = text(cell, 12, row == 0 ? navy : ink);
            run.bold = row == 0;
            tableRow.push_back({makeParagraph(run)});
        }
        table.rows.push_back(std::move(tableRow));
    }
    return table;
}

// Two pages: a front with masthead, captioned picture and three stories, and a back with the May
// events table. The 630 by 420 landscape matches its 4.2 by 2.8 inch frame at 150 to the inch,
// keeping the same 3:2 shape.
NamedDocument newsletter()
{
    Document document; // US letter
    Page front;
    front.elements = {
        Shape{ShapeKind::Rectangle, {0, 0, 8.5, 1.6}, filled(navy)},
        TextBox{{0.6, 0.25, 7.3, 0.8}, {makeParagraph(bold(text("The Elm Street Gazette", 36, white, "Liberation Serif")))}},
        TextBox{{0.6, 1.0, 7.3, 0.4}, {makeParagraph(italic(text("Neighbourhood news · Issue 7 · Spring", 13, sky)))}},
        Picture{{0.6, 2.0, 4.2, 2.8}, PictureFormat::Png, paintLandscape(630, 420, PictureFormat::Png)},
        TextBox{{0.6, 4.9, 4.2, 0.4}, {makeParagraph(italic(text("The view from Hill Park after the new planting.", 10)))}},
        TextBox{{5.1, 2.0, 2.8, 3.3},
                {
                    makeParagraph(bold(text("Hill Park blooms", 18, leaf))),
                    makeParagraph(text("Forty volunteers planted two thousand bulbs last autumn, and this month "
                                       "the slope above the pond is yellow from end to end.",
                                       11),
                                  Alignment::Justify),
                }},
        Line{{0.6, 5.6}, {7.9, 5.6}, Stroke{navy, 1}},
        TextBox{{0.6, 5.8, 3.5, 4.5},
                {
                    makeParagraph(bold(text("New bus stop", 16, navy))),
                    makeParagraph(text("Route 12 now stops at the corner of Elm Street and Mill Lane, every "
                                       "twenty minutes on weekdays and every half hour at weekends.",
                                       11),
                                  Alignment::Justify),
                }},
        TextBox{{4.4, 5.8, 3.5, 4.5},
                {
                    makeParagraph(bold(text("Lost and found", 16, navy))),
                    makeParagraph(text("A blue bicycle, a set of keys on a red ribbon and one very patient cat "
                                       "are waiting for their owners at number 14.",
                                       11),
                                  Alignment::Justify),
                }},
    };
    // The table goes straight into the element list, below the heading and above the contact box
    // and a diamond drawn as a four-point polygon.
    Page back;
    back.elements = {
        Shape{ShapeKind::Rectangle, {0, 0, 8.5, 0.5}, filled(navy)},
        TextBox{{0.75, 1.0, 7, 0.8}, {makeParagraph(bold(text("What's on in May", 28, navy, "Liberation Serif")))}},
        Shape{ShapeKind::Rectangle, {0.75, 2.1, 7, 0.5}, filled(sky)},
        eventTable(),
        TextBox{{0.75, 5.2, 7, 2.5},
                {
                    makeParagraph(bold(text("Get in touch", 16, leaf))),
                    makeParagraph(text("Stories, photos and notices for the next issue are welcome until the "
                                       "20th of the month. Drop them in the box at the corner shop.",
                                       11)),
                }},
        Polygon{{{6.9, 8.4}, {7.75, 9.25}, {6.9, 10.1}, {6.05, 9.25}}, ShapeStyle{sunflower, Stroke{navy, 1}}},
    };
    document.pages.push_back(std::move(front));
    document.pages.push_back(std::move(back));
    return {"Neighbourhood newsletter.pub", std::move(document)};
}

// A card-sized page of 5 by 7 inches: three balloons on strings, a star, and two centred lines of
// greeting.
NamedDocument greetingCard()
{
    Document document;
    // Setting both sizes replaces the default; the frame at {0.25, 0.25, 4.5, 6.5} then leaves a
    // quarter inch on every side, as 0.25 + 4.5 = 4.75 and 0.25 + 6.5 = 6.75.
    document.widthInches = 5;
    document.heightInches = 7;
    Page page;
    page.elements = {
        Shape{ShapeKind::Rectangle, {0.25, 0.25, 4.5, 6.5}, ShapeStyle{cream, Stroke{wine, 3}}},
        Line{{1.3, 2.6}, {1.9, 4.0}, Stroke{ink, 1}},
        Line{{2.5, 2.3}, {2.3, 4.0}, Stroke{ink, 1}},
        Line{{3.6, 2.7}, {2.7, 4.0}, Stroke{ink, 1}},
        Shape{ShapeKind::Ellipse, {0.8, 1.2, 1.0, 1.4}, filled(coral)},
        Shape{ShapeKind::Ellipse, {2.0, 0.9, 1.0, 1.4}, filled(sunflower)},
        Shape{ShapeKind::Ellipse, {3.1, 1.3, 1.0, 1.4}, filled(leaf)},
        Polygon{star({2.5, 4.5}, 0.45, 0.2), filled(wine)},
        TextBox{{0.5, 5.0, 4, 0.8}, {centred(bold(text("Happy Birthday!", 30, wine, "Liberation Serif")))}},
        TextBox{{0.5, 5.8, 4, 0.7}, {centred(italic(text("Wishing you a year full of bright days.", 12)))}},
    };
    document.pages.push_back(std::move(page));
    return {"Birthday greeting card.pub", std::move(document)};
}

// One A4 page listing dishes in three sections under a framed title.
NamedDocument menu()
{
    Document document; // A4
    // A4's 210 by 297 millimetres in inches; the cream frame starting at 0.4 ends at 0.4 + 7.47 =
    // 7.87 and 0.4 + 10.89 = 11.29, 0.4 short of each edge.
    document.widthInches = 8.27;
    document.heightInches = 11.69;
    // Name in plain ink and price in bold wine, three spaces apart, as two runs of one centred
    // paragraph.
    auto dish = [](std::string name, std::string price) {
        Run left = text(std::move(name), 14);
        Run right = bold(text("   " + std::move(price), 14, wine));
        return Paragraph{{left, right}, Alignment::Center};
    };
    // An empty Paragraph{} between sections serves as a spacer before the next heading.
    Page page;
    page.elements = {
        Shape{ShapeKind::Rectangle, {0.4, 0.4, 7.47, 10.89}, ShapeStyle{cream, Stroke{wine, 2}}},
        TextBox{{0.8, 0.9, 6.67, 1.0}, {centred(bold(text("Café des Lilas", 40, wine, "Liberation Serif")))}},
        TextBox{{0.8, 1.9, 6.67, 0.5}, {centred(italic(text("Menu d'été — servi de midi à 22 h", 16, leaf)))}},
        Line{{1.5, 2.6}, {6.77, 2.6}, Stroke{wine, 1.5}},
        TextBox{{0.8, 2.9, 6.67, 7.0},
                {
                    centred(bold(text("Entrées", 20, navy))),
                    dish("Velouté de petits pois à la menthe", "7,50 €"),
                    dish("Salade niçoise, œuf mollet", "9,00 €"),
                    Paragraph{},
                    centred(bold(text("Plats", 20, navy))),
                    dish("Dorade grillée, fenouil braisé", "18,50 €"),
                    dish("Ratatouille façon grand-mère", "14,00 €"),
                    dish("Crêpe complète au sarrasin", "11,00 €"),
                    Paragraph{},
                    centred(bold(text("Desserts", 20, navy))),
                    dish("Crème brûlée à la lavande", "6,50 €"),
                    dish("Tarte fine aux abricots rôtis", "7,00 €"),
                }},
        Shape{ShapeKind::Ellipse, {3.64, 10.3, 1.0, 0.5}, filled(leaf)},
    };
    document.pages.push_back(std::move(page));
    return {"Café menu – été.pub", std::move(document)};
}

} // namespace

// Builds fresh documents on each call, in the order flyer, newsletter, card, menu.
std::vector<NamedDocument> sampleDocuments()
{
    std::vector<NamedDocument> samples;
    samples.push_back(flyer());
    samples.push_back(newsletter());
    samples.push_back(greetingCard());
    samples.push_back(menu());
    return samples;
}

Status writeSamples(const std::string& folder)
{
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing, and a folder that
    // already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error)
        return failure("Cannot create the folder \"" + folder + "\": " + error.message());
    // std::filesystem::path joins folder and file name with a separator, so folder needs no
    // trailing slash.
    for (const NamedDocument& sample : sampleDocuments())
        TRY_STATUS(writeDocument(sample.document, (std::filesystem::path(folder) / sample.fileName).string()));
    return {};
}

} // namespace zentrope::mkpub
