// The texture's passages, the pick of nine for a view, and the character stream.

#include "onboarding/texture/passages.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <chrono>

#include "onboarding/texture/field.h"
#include "util/utf8.h"

namespace onboarding::texture::passages {
namespace {

// Openings of public-domain works, in the original German for Kafka and otherwise in English:
// the novels in English as first published, the translations in public-domain versions, each
// named beside its text.
constexpr std::array<Passage, passage_count> table{{
    // Franz Kafka, Die Verwandlung (1915).
    {"The Metamorphosis",
     "Als Gregor Samsa eines Morgens aus unruhigen Träumen erwachte, fand er sich in seinem Bett zu einem "
     "ungeheueren Ungeziefer verwandelt. Er lag auf seinem panzerartig harten Rücken und sah, wenn er den Kopf "
     "ein wenig hob, seinen gewölbten, braunen, von bogenförmigen Versteifungen geteilten Bauch.",
     3},
    // Franz Kafka, Der Process (1925).
    {"The Trial",
     "Jemand mußte Josef K. verleumdet haben, denn ohne daß er etwas Böses getan hätte, wurde er eines Morgens "
     "verhaftet. Die Köchin der Frau Grubach, seiner Zimmervermieterin, die ihm jeden Tag gegen acht Uhr früh das "
     "Frühstück brachte, kam diesmal nicht.",
     7},
    // Herman Melville, Moby-Dick (1851).
    {"Moby-Dick",
     "Call me Ishmael. Some years ago—never mind how long precisely—having little or no money in my purse, and "
     "nothing particular to interest me on shore, I thought I would sail about a little and see the watery part "
     "of the world. It is a way I have of driving off the spleen and regulating the circulation.",
     1},
    // Virginia Woolf, Mrs Dalloway (1925).
    {"Mrs Dalloway",
     "Mrs. Dalloway said she would buy the flowers herself. For Lucy had her work cut out for her. The doors "
     "would be taken off their hinges; Rumpelmayer's men were coming. And then, thought Clarissa Dalloway, what "
     "a morning—fresh as if issued to children on a beach.",
     5},
    // Fyodor Dostoevsky, Crime and Punishment, tr. Constance Garnett (1914).
    {"Crime and Punishment",
     "On an exceptionally hot evening early in July a young man came out of the garret in which he lodged in S. "
     "Place and walked slowly, as though in hesitation, towards K. bridge. He had successfully avoided meeting "
     "his landlady on the staircase.",
     9},
    // Charles Dickens, A Tale of Two Cities (1859).
    {"A Tale of Two Cities",
     "It was the best of times, it was the worst of times, it was the age of wisdom, it was the age of "
     "foolishness, it was the epoch of belief, it was the epoch of incredulity, it was the season of Light, it "
     "was the season of Darkness, it was the spring of hope, it was the winter of despair.",
     11},
    // Jane Austen, Pride and Prejudice (1813).
    {"Pride and Prejudice",
     "It is a truth universally acknowledged, that a single man in possession of a good fortune, must be in want "
     "of a wife. However little known the feelings or views of such a man may be on his first entering a "
     "neighbourhood, this truth is so well fixed in the minds of the surrounding families.",
     3},
    // James Joyce, Ulysses (1922).
    {"Ulysses",
     "Stately, plump Buck Mulligan came from the stairhead, bearing a bowl of lather on which a mirror and a "
     "razor lay crossed. A yellow dressinggown, ungirdled, was sustained gently behind him on the mild morning "
     "air. He held the bowl aloft and intoned.",
     3},
    // Mary Shelley, Frankenstein (1818).
    {"Frankenstein",
     "It was on a dreary night of November that I beheld the accomplishment of my toils. With an anxiety that "
     "almost amounted to agony, I collected the instruments of life around me, that I might infuse a spark of "
     "being into the lifeless thing that lay at my feet.",
     56},
    // Edgar Allan Poe, The Raven (1845).
    {"The Raven",
     "Once upon a midnight dreary, while I pondered, weak and weary, over many a quaint and curious volume of "
     "forgotten lore, while I nodded, nearly napping, suddenly there came a tapping, as of some one gently "
     "rapping, rapping at my chamber door.",
     1},
    // Leo Tolstoy, Anna Karenina, tr. Constance Garnett (1901).
    {"Anna Karenina",
     "Happy families are all alike; every unhappy family is unhappy in its own way. Everything was in confusion "
     "in the Oblonskys' house.",
     5},
    // Charlotte Brontë, Jane Eyre (1847).
    {"Jane Eyre",
     "There was no possibility of taking a walk that day. We had been wandering, indeed, in the leafless "
     "shrubbery an hour in the morning; but since dinner the cold winter wind had brought with it clouds so "
     "sombre, and a rain so penetrating, that further out-door exercise was now out of the question.",
     9},
    // Emily Brontë, Wuthering Heights (1847).
    {"Wuthering Heights",
     "I have just returned from a visit to my landlord—the solitary neighbour that I shall be troubled with. "
     "This is certainly a beautiful country! In all England, I do not believe that I could have fixed on a "
     "situation so completely removed from the stir of society.",
     3},
    // Oscar Wilde, The Picture of Dorian Gray (1891).
    {"The Picture of Dorian Gray",
     "The studio was filled with the rich odour of roses, and when the light summer wind stirred amidst the trees "
     "of the garden, there came through the open door the heavy scent of the lilac, or the more delicate perfume "
     "of the pink-flowering thorn.",
     7},
    // Miguel de Cervantes, Don Quixote, tr. John Ormsby (1885).
    {"Don Quixote",
     "In a village of La Mancha, the name of which I have no desire to call to mind, there lived not long since "
     "one of those gentlemen that keep a lance in the lance-rack, an old buckler, a lean hack, and a greyhound "
     "for coursing.",
     21},
    // Marcel Proust, Swann's Way, tr. C. K. Scott Moncrieff (1922).
    {"Swann's Way",
     "For a long time I used to go to bed early. Sometimes, when I had put out my candle, my eyes would close so "
     "quickly that I had not even time to say \"I'm going to sleep.\" And half an hour later the thought that it "
     "was time to go to sleep would awaken me.",
     13},
    // H. G. Wells, The Time Machine (1895).
    {"The Time Machine",
     "The Time Traveller (for so it will be convenient to speak of him) was expounding a recondite matter to us. "
     "His grey eyes shone and twinkled, and his usually pale face was flushed and animated.",
     5},
    // Homer, The Odyssey, tr. Samuel Butler (1900).
    {"The Odyssey",
     "Tell me, O Muse, of that ingenious hero who travelled far and wide after he had sacked the famous town of "
     "Troy. Many cities did he visit, and many were the nations with whose manners and customs he was "
     "acquainted.",
     15},
    // F. Scott Fitzgerald, The Great Gatsby (1925).
    {"The Great Gatsby",
     "In my younger and more vulnerable years my father gave me some advice that I've been turning over in my "
     "mind ever since. \"Whenever you feel like criticizing any one,\" he told me, \"just remember that all the "
     "people in this world haven't had the advantages that you've had.\"",
     4},
}};

constexpr std::string_view separator = "  \u00B7  ";

}  // namespace

std::span<Passage const, passage_count> all() { return std::span<Passage const, passage_count>(table); }

std::uint32_t clock_seed()
{
    auto const since = std::chrono::system_clock::now().time_since_epoch();
    if (since.count() < 0) {
        return 0;
    }
    auto const nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() % 1'000'000'000;
    return static_cast<std::uint32_t>(nanos) * 0x9e3779b9u;
}

std::array<std::uint8_t, picked_count> pick(std::uint32_t seed)
{
    std::array<std::uint8_t, passage_count> order{};
    for (std::size_t i = 0; i < passage_count; ++i) {
        order[i] = static_cast<std::uint8_t>(i);
    }
    for (std::uint32_t i = passage_count - 1; i >= 1; --i) {
        double const u = static_cast<double>(field::mix32((i * field::lattice_x) ^ seed)) / 4294967296.0;
        auto const j = std::min(static_cast<std::uint32_t>((i + 1) * static_cast<float>(u)), i);
        std::swap(order[i], order[j]);
    }
    std::array<std::uint8_t, picked_count> picked{};
    std::copy_n(order.begin(), picked_count, picked.begin());
    return picked;
}

std::vector<char32_t> upper_case(std::string_view text)
{
    std::u16string wide;
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        if (decoded.c > 0xFFFF) {
            wide += static_cast<char16_t>(0xD7C0 + (decoded.c >> 10));
            wide += static_cast<char16_t>(0xDC00 | (decoded.c & 0x3FF));
        } else {
            wide += static_cast<char16_t>(decoded.c);
        }
        i += decoded.len;
    }
    std::u16string upper(wide.size() * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    auto const length = u_strToUpper(reinterpret_cast<UChar*>(upper.data()), static_cast<int32_t>(upper.size()),
                                     reinterpret_cast<UChar const*>(wide.data()), static_cast<int32_t>(wide.size()),
                                     "", &status);
    std::vector<char32_t> out;
    if (U_FAILURE(status)) {
        return out;
    }
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(upper.data(), i, length, c);
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

Stream Stream::of(std::array<std::uint8_t, picked_count> const& order)
{
    Stream stream;
    auto const separator_chars = upper_case(separator);
    for (std::size_t n = 0; n < order.size(); ++n) {
        auto const& passage = table[order[n]];
        stream.picked.push_back(&passage);
        for (char32_t const c : upper_case(passage.text)) {
            stream.chars.push_back(c);
            stream.marks.push_back(static_cast<std::uint8_t>(n));
        }
        for (char32_t const c : separator_chars) {
            stream.chars.push_back(c);
            stream.marks.push_back(std::nullopt);
        }
    }
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < stream.chars.size(); ++i) {
        if (stream.chars[i] != U' ' && (i == 0 || stream.chars[i - 1] == U' ')) {
            ++word;
        }
        stream.words.push_back(word);
        double const h = static_cast<double>(field::mix32((word * field::lattice_x) ^ 0x5384540fu)) / 4294967296.0;
        stream.weights.push_back(h < static_cast<double>(0.07f) ? 1.55f : h > static_cast<double>(0.92f) ? 0.6f : 1.0f);
    }
    return stream;
}

}  // namespace onboarding::texture::passages
