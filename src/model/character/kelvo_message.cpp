// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/character/kelvo_message.h"

#include <QHash>

namespace
{
// Raw names stored for each key, indexed by the enum's underlying value, so the entries must stay
// in the enum's declaration order. For example, KelvoMessage::eyes has value 6 and reads "eyes".
// Both fromRawValue and rawValue go through this array.
constexpr const char *kMessageKeyRaw[]
    = { "lunch", "dinner", "evening", "morning", "water", "stretch", "eyes", "bitSleepy", "focus",
          "preview", "breathe", "custom", "gotIt", "later", "greeting" };

// One cell of the key-by-language grid. Rows may appear in any order, since the Catalogue
// constructor places each row by its two enum values rather than by its position.
struct TranslationRow {
    KelvoMessage message;
    AppLanguage language;
    // Kept as raw UTF-8 bytes so the table can be constexpr. Conversion to QString happens once,
    // in Catalogue.
    const char *text; // UTF-8
};

// "Vodo" and its forms are how the companion addresses the user; "%@" takes the title.
constexpr TranslationRow kTranslations[] = {
    { KelvoMessage::lunch, AppLanguage::english,
        "Have you had lunch? Take a break and enjoy your meal." },
    { KelvoMessage::lunch, AppLanguage::malayalam,
        "എന്തേലും കഴിക്ക് അണ്ണാ. ഒരു ചിക്കൻ ബിരിയാണി ഓർഡർ ചെയ്താലോ?" },
    { KelvoMessage::lunch, AppLanguage::tamil,
        "மதிய உணவு சாப்பிட்டீர்களா? ஓய்வெடுத்து நிதானமாகச் சாப்பிடுங்கள்." },
    { KelvoMessage::lunch, AppLanguage::telugu, "మధ్యాహ్న భోజనం చేశారా? కాస్త విరామం తీసుకుని తినండి." },
    { KelvoMessage::lunch, AppLanguage::hindi, "दोपहर का खाना खाया? थोड़ा आराम करके खाना खा लीजिए।" },
    { KelvoMessage::dinner, AppLanguage::english,
        "It’s time for dinner. Put your work aside and enjoy your meal." },
    { KelvoMessage::dinner, AppLanguage::malayalam, "അണ്ണാ, പൊറാട്ടയും ബീഫും പോയി കഴിച്ചാലോ?" },
    { KelvoMessage::dinner, AppLanguage::tamil,
        "இரவு உணவுக்கான நேரம். வேலையை ஒதுக்கிவிட்டு நிதானமாகச் சாப்பிடுங்கள்." },
    { KelvoMessage::dinner, AppLanguage::telugu, "రాత్రి భోజనం వేళైంది. పనిని పక్కన పెట్టి తినండి." },
    { KelvoMessage::dinner, AppLanguage::hindi,
        "रात के खाने का समय हो गया। काम अलग रखकर खाना खा लीजिए।" },
    { KelvoMessage::evening, AppLanguage::english,
        "That’s enough for today. You’ve done your part. Now take some time to rest." },
    { KelvoMessage::evening, AppLanguage::malayalam, "മതി അണ്ണാ, അതൊന്ന് ഓഫാക്ക്. എത്ര നേരമായി!" },
    { KelvoMessage::evening, AppLanguage::tamil, "இன்றைக்கு இது போதும். இனி கொஞ்சம் ஓய்வெடுங்கள்." },
    { KelvoMessage::evening, AppLanguage::telugu, "ఈ రోజుకి ఇది చాలు. ఇప్పుడు కాస్త విశ్రాంతి తీసుకోండి." },
    { KelvoMessage::evening, AppLanguage::hindi, "आज के लिए इतना काफ़ी है। अब थोड़ा आराम कीजिए।" },
    { KelvoMessage::morning, AppLanguage::english,
        "Good morning! Have some water and start your day at your own pace." },
    { KelvoMessage::morning, AppLanguage::malayalam,
        "ഗുഡ് മോർണിംഗ് അണ്ണാ. ഇന്ന് മുതൽ ലൈഫ് ഒക്കെ ഒന്ന് സെറ്റ് ആക്കണം!" },
    { KelvoMessage::morning, AppLanguage::tamil,
        "காலை வணக்கம்! கொஞ்சம் தண்ணீர் குடித்து நிதானமாக நாளைத் தொடங்குங்கள்." },
    { KelvoMessage::morning, AppLanguage::telugu, "శుభోదయం! కొంచెం నీళ్లు తాగి మీ వేగంలో రోజును మొదలుపెట్టండి." },
    { KelvoMessage::morning, AppLanguage::hindi,
        "सुप्रभात! थोड़ा पानी पीजिए और अपनी गति से दिन शुरू कीजिए।" },
    { KelvoMessage::water, AppLanguage::english,
        "Have a little water. Take a moment for yourself." },
    { KelvoMessage::water, AppLanguage::malayalam, "ഇങ്ങനെ പട്ടി പണി എടുക്കല്ലേ അണ്ണാ, കുറച്ച് വെള്ളം കുടി." },
    { KelvoMessage::water, AppLanguage::tamil,
        "கொஞ்சம் தண்ணீர் குடியுங்கள். உங்களுக்காக ஒரு நிமிடம் ஒதுக்குங்கள்." },
    { KelvoMessage::water, AppLanguage::telugu, "కొంచెం నీళ్లు తాగండి. మీ కోసం ఒక క్షణం కేటాయించండి." },
    { KelvoMessage::water, AppLanguage::hindi, "थोड़ा पानी पी लीजिए। अपने लिए एक पल निकालिए।" },
    { KelvoMessage::stretch, AppLanguage::english,
        "Relax your shoulders. Stand up and take a little walk." },
    { KelvoMessage::stretch, AppLanguage::malayalam,
        "എണീറ്റൊന്ന് സ്ട്രെച്ച് ചെയ്യ് അണ്ണാ. എത്ര നേരമായി ഇങ്ങനെ ഇരിക്കുന്നു!" },
    { KelvoMessage::stretch, AppLanguage::tamil,
        "தோள்களைத் தளர்த்துங்கள். எழுந்து சிறிது நேரம் நடந்து வாருங்கள்." },
    { KelvoMessage::stretch, AppLanguage::telugu, "భుజాలను సడలించండి. లేచి కాసేపు నడవండి." },
    { KelvoMessage::stretch, AppLanguage::hindi, "कंधों को आराम दीजिए। उठकर थोड़ा टहल लीजिए।" },
    { KelvoMessage::eyes, AppLanguage::english,
        "Look away from the screen. Rest your eyes on something in the distance." },
    { KelvoMessage::eyes, AppLanguage::malayalam, "എത്ര നേരമായി അണ്ണാ, ആ കണ്ണിന് കുറച്ച് റെസ്റ്റ് കൊടുക്ക്." },
    { KelvoMessage::eyes, AppLanguage::tamil,
        "திரையிலிருந்து பார்வையை விலக்குங்கள். தொலைவில் உள்ள ஒன்றைப் பார்த்து கண்களுக்கு ஓய்வு கொடுங்கள்." },
    { KelvoMessage::eyes, AppLanguage::telugu,
        "స్క్రీన్ నుంచి చూపు మళ్లించండి. దూరంగా ఉన్నదాన్ని చూసి కళ్లకు విశ్రాంతి ఇవ్వండి." },
    { KelvoMessage::eyes, AppLanguage::hindi,
        "स्क्रीन से नज़र हटाइए। दूर किसी चीज़ को देखकर आँखों को आराम दीजिए।" },
    { KelvoMessage::bitSleepy, AppLanguage::english,
        "Feeling a bit sleepy? Take a little break, Vodo." },
    { KelvoMessage::bitSleepy, AppLanguage::malayalam, "അണ്ണാ, ഉറക്കം വരുന്നുണ്ടോ? കുറച്ച് വിശ്രമിച്ചാലോ?" },
    { KelvoMessage::bitSleepy, AppLanguage::tamil,
        "கொஞ்சம் தூக்கம் வருகிறதா? சிறிது ஓய்வெடுங்கள், அண்ணா." },
    { KelvoMessage::bitSleepy, AppLanguage::telugu, "కొంచెం నిద్రగా ఉందా? కాసేపు విశ్రాంతి తీసుకోండి, అన్నా." },
    { KelvoMessage::bitSleepy, AppLanguage::hindi, "थोड़ी नींद आ रही है? थोड़ा आराम कर लीजिए, अन्ना।" },
    { KelvoMessage::focus, AppLanguage::english,
        "Well done! Your focus session is complete. Take a breath before the next thing." },
    { KelvoMessage::focus, AppLanguage::malayalam, "അണ്ണാ, ഇത് ഓഫാക്കാൻ പറ്റണില്ല" },
    { KelvoMessage::focus, AppLanguage::tamil,
        "நன்றாகச் செய்தீர்கள்! உங்கள் கவன அமர்வு முடிந்தது. அடுத்த வேலையைத் தொடங்கும் முன் சற்று ஓய்வெடுங்கள்." },
    { KelvoMessage::focus, AppLanguage::telugu,
        "బాగా చేశారు! మీ ఏకాగ్రత సమయం పూర్తయింది. తర్వాతి పని మొదలుపెట్టే ముందు కాసేపు విశ్రాంతి తీసుకోండి." },
    { KelvoMessage::focus, AppLanguage::hindi,
        "बहुत अच्छे! आपका फ़ोकस सत्र पूरा हुआ। अगले काम से पहले थोड़ा आराम कर लीजिए।" },
    { KelvoMessage::preview, AppLanguage::english,
        "A gentle reminder: you deserve a little care today, too." },
    { KelvoMessage::preview, AppLanguage::malayalam, "അണ്ണാ, എല്ലാം ഓക്കെ അല്ലേ?" },
    { KelvoMessage::preview, AppLanguage::tamil,
        "அன்பான ஒரு நினைவூட்டல்: இன்று உங்களையும் கொஞ்சம் கவனித்துக் கொள்ளுங்கள்." },
    { KelvoMessage::preview, AppLanguage::telugu,
        "ప్రేమతో ఒక చిన్న గుర్తుచేయడం: ఈ రోజు మీ గురించి కూడా కాస్త శ్రద్ధ తీసుకోండి." },
    { KelvoMessage::preview, AppLanguage::hindi, "प्यार से एक छोटी याद: आज अपना भी थोड़ा ख़याल रखिए।" },
    { KelvoMessage::breathe, AppLanguage::english,
        "Relax your shoulders. Take one slow breath. There’s no rush." },
    { KelvoMessage::breathe, AppLanguage::malayalam,
        "തോളുകൾ അയച്ചിടൂ. പതുക്കെ ഒരു ശ്വാസമെടുക്കൂ. തിരക്കുകൂട്ടേണ്ട." },
    { KelvoMessage::breathe, AppLanguage::tamil,
        "தோள்களைத் தளர்த்துங்கள். மெதுவாக ஒரு மூச்சு விடுங்கள். அவசரம் இல்லை." },
    { KelvoMessage::breathe, AppLanguage::telugu, "భుజాలను సడలించండి. నెమ్మదిగా శ్వాస తీసుకోండి. తొందరేమీ లేదు." },
    { KelvoMessage::breathe, AppLanguage::hindi,
        "कंधों को ढीला छोड़िए। धीरे से साँस लीजिए। कोई जल्दी नहीं है।" },
    { KelvoMessage::custom, AppLanguage::english,
        "A little reminder: %@. Take a moment for yourself." },
    { KelvoMessage::custom, AppLanguage::malayalam,
        "ഒരു ചെറിയ ഓർമ്മപ്പെടുത്തൽ: %@. നിങ്ങൾക്കായി ഒരു നിമിഷം മാറ്റിവെക്കൂ." },
    { KelvoMessage::custom, AppLanguage::tamil,
        "ஒரு சிறிய நினைவூட்டல்: %@. உங்களுக்காக ஒரு நிமிடம் ஒதுக்குங்கள்." },
    { KelvoMessage::custom, AppLanguage::telugu, "ఒక చిన్న గుర్తుచేయడం: %@. మీ కోసం ఒక క్షణం కేటాయించండి." },
    { KelvoMessage::custom, AppLanguage::hindi, "एक छोटी याद: %@। अपने लिए एक पल निकालिए।" },
    { KelvoMessage::gotIt, AppLanguage::english, "Ok Kelvo" },
    { KelvoMessage::gotIt, AppLanguage::malayalam, "Ok Kelvo" },
    { KelvoMessage::gotIt, AppLanguage::tamil, "Ok Kelvo" },
    { KelvoMessage::gotIt, AppLanguage::telugu, "Ok Kelvo" },
    { KelvoMessage::gotIt, AppLanguage::hindi, "Ok Kelvo" },
    { KelvoMessage::later, AppLanguage::english, "10 min later" },
    { KelvoMessage::later, AppLanguage::malayalam, "10 മിനിറ്റിന് ശേഷം" },
    { KelvoMessage::later, AppLanguage::tamil, "10 நிமிடங்கள் கழித்து" },
    { KelvoMessage::later, AppLanguage::telugu, "10 నిమిషాల తర్వాత" },
    { KelvoMessage::later, AppLanguage::hindi, "10 मिनट बाद" },
    { KelvoMessage::greeting, AppLanguage::english,
        "You don’t have to do it all at once. I’ll help you remember the small things." },
    { KelvoMessage::greeting, AppLanguage::malayalam,
        "എല്ലാം ഒറ്റയ്ക്ക് ചെയ്യേണ്ട അണ്ണാ, ഈ കെൽവോ കൂടെ ഉണ്ട്" },
    { KelvoMessage::greeting, AppLanguage::tamil,
        "எல்லாவற்றையும் ஒரே நேரத்தில் செய்ய வேண்டியதில்லை. சிறிய விஷயங்களை நினைவில் கொள்ள நான் உதவுகிறேன்." },
    { KelvoMessage::greeting, AppLanguage::telugu,
        "అన్నీ ఒకేసారి చేయాల్సిన అవసరం లేదు. చిన్న విషయాలను గుర్తుంచుకోవడంలో నేను సహాయం చేస్తాను." },
    { KelvoMessage::greeting, AppLanguage::hindi,
        "सब कुछ एक साथ करने की ज़रूरत नहीं। छोटी-छोटी बातें याद रखने में मैं मदद करूँगा।" },
};

// The grid dimensions come from the allCases arrays, so adding a key or a language resizes the
// check and the Catalogue storage together.
constexpr int kMessageCount = static_cast<int>(KelvoMessages::allCases.size());
constexpr int kLanguageCount = static_cast<int>(AppLanguages::allCases.size());

// A key with a language missing or given twice is a defect of the table; refuse to build.
consteval bool everyKeyHasEachLanguageOnce()
{
    // Counts how often each key-and-language pair occurs, starting every cell at zero.
    int seen[kMessageCount][kLanguageCount] = {};
    // Each row adds one to its own cell. With the 15 keys and the five languages the table names,
    // a complete table has 75 rows touching 75 distinct cells.
    for (const TranslationRow &row : kTranslations)
        ++seen[static_cast<int>(row.message)][static_cast<int>(row.language)];
    // A cell at 0 means a missing translation, and a cell at 2 or more means a duplicate. Both
    // fail the check.
    for (const auto &languages : seen) {
        for (int count : languages) {
            if (count != 1)
                return false;
        }
    }
    return true;
}
// Evaluated at compile time, so a gap or duplicate in kTranslations stops the build instead of
// leaving an empty QString in Catalogue::texts at run time.
static_assert(everyKeyHasEachLanguageOnce());

// Maps one exact English text found in older stored messages to the key that now stands for it.
struct LegacyRow {
    const char *text; // UTF-8
    KelvoMessage message;
};

// Six texts, matched only by exact equality in KelvoMessages::legacy. Two of them use the
// typographic apostrophe, so the same sentence typed with a straight apostrophe finds no key.
constexpr LegacyRow kLegacy[] = {
    { "A few sips now. Your next idea can wait a moment.", KelvoMessage::water },
    { "Unclench your shoulders. Stand up and take a little walk.", KelvoMessage::stretch },
    { "Look away from your screen and find something in the distance.", KelvoMessage::eyes },
    { "That’s one good session in the books. Take a breath before the next thing.",
        KelvoMessage::focus },
    { "A small reminder: you deserve a little care today, too.", KelvoMessage::preview },
    { "Drop your shoulders. Take one slow breath. There’s no rush.", KelvoMessage::breathe },
};

// Holds every text already converted to QString, so text() and legacy() compare and return ready
// strings instead of decoding UTF-8 on each call.
struct Catalogue {
    // Indexed [key][language] by underlying enum values. The static_assert guarantees every cell
    // is filled.
    QString texts[kMessageCount][kLanguageCount];
    // Parallel to kLegacy: legacy[i] is the converted text of kLegacy[i], and legacy() relies on
    // that shared index to recover the key.
    QString legacy[std::size(kLegacy)];

    // Runs once, from catalogue(), converting all texts up front. The grid entries are
    // default-constructed empty strings until this loop fills them.
    Catalogue()
    {
        // Each text is placed by its enum values, not by its row position, so reordering
        // kTranslations changes nothing.
        for (const TranslationRow &row : kTranslations)
            texts[static_cast<int>(row.message)][static_cast<int>(row.language)]
                = QString::fromUtf8(row.text);
        for (size_t i = 0; i < std::size(kLegacy); ++i)
            legacy[i] = QString::fromUtf8(kLegacy[i].text);
    }
};

// Built on first use and kept for the whole run. C++ initialises a function-local static exactly
// once, even when several threads call this at the same time.
const Catalogue &catalogue()
{
    static const Catalogue instance;
    return instance;
}
} // namespace

// Linear, case-sensitive scan of the 15 raw names: "bitSleepy" yields bitSleepy, while "bitsleepy"
// yields nothing.
std::optional<KelvoMessage> KelvoMessages::fromRawValue(QStringView raw)
{
    for (KelvoMessage message : allCases) {
        if (raw == QLatin1String(kMessageKeyRaw[static_cast<int>(message)]))
            return message;
    }
    return std::nullopt;
}

// Collects one entry per AppLanguages::allCases value by asking text() for each. QMap keeps the
// entries ordered by language value.
QMap<AppLanguage, QString> KelvoMessages::translations(KelvoMessage message)
{
    QMap<AppLanguage, QString> result;
    // Iterates allCases rather than the table, so the map has one entry per language even though
    // kTranslations is grouped by key.
    for (AppLanguage language : AppLanguages::allCases)
        result.insert(language, text(language, message));
    return result;
}

// Linear search over the six converted legacy texts. The index of the first equal text selects the
// key from kLegacy, so "Drop your shoulders. Take one slow breath. There’s no rush." gives
// breathe. Any other text, including a current English translation, gives nothing.
std::optional<KelvoMessage> KelvoMessages::legacy(const QString &text)
{
    const Catalogue &c = catalogue();
    for (size_t i = 0; i < std::size(kLegacy); ++i) {
        // QString equality is exact and case-sensitive, and no trimming or normalisation happens
        // first.
        if (c.legacy[i] == text)
            return kLegacy[i].message;
    }
    return std::nullopt;
}

// Reads the same array as fromRawValue, in the other direction. The returned QLatin1String points
// at a string literal, so it stays valid for the whole run.
QLatin1String rawValue(KelvoMessage message)
{
    return QLatin1String(kMessageKeyRaw[static_cast<int>(message)]);
}

// Returns the template as stored. For custom, the "%@" placeholder is left in place for the title
// to be filled in elsewhere.
QString text(AppLanguage language, KelvoMessage message)
{
    // Looks up [key][language] with no search. Because every cell is filled at compile time, a
    // valid pair of enum values never yields an empty string.
    return catalogue().texts[static_cast<int>(message)][static_cast<int>(language)];
}
