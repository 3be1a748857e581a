// Turns the Unicode Character Database's UnicodeData.txt and Jamo.txt into
// the compact name tables of unicode_names_data.h, for the Basic
// Multilingual Plane: the names as word numbers into one list of words, the
// ranges whose names are made by rule (ideographs, Hangul syllables) or that
// have none (controls, surrogates, private use), the nonspacing and
// enclosing marks, and the Hangul jamo short names.
//
// make_unicode_names UnicodeData.txt Jamo.txt output.cpp
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kLastCode = 0xFFFF;

// Both ends are inclusive; kind is an enumerator's name, written verbatim into the generated
// source.
struct Range {
	unsigned first;
	unsigned last;
	const char* kind;
};

// codes and nameStarts grow together, one entry per named character: the words of codes[i] begin
// at tokens[nameStarts[i]]. wordNumbers gives each word's index in words.
struct Tables {
	std::vector<std::string> words;
	std::map<std::string, unsigned> wordNumbers;
	std::vector<unsigned> codes;
	std::vector<unsigned> nameStarts;
	std::vector<unsigned> tokens;
	std::vector<Range> ranges;
	std::vector<Range> marks;
	std::vector<std::string> jamo[3];
};

std::vector<std::string>
SplitFields(const std::string& line)
{
	std::vector<std::string> fields;
	std::stringstream stream(line);
	std::string field;
	while (std::getline(stream, field, ';'))
		fields.push_back(field);
	return fields;
}

unsigned
WordNumber(Tables& tables, const std::string& word)
{
	// A word seen before keeps its number; a new one takes the list's current size as its index,
	// so it must be appended at once.
	auto [it, added] =
		tables.wordNumbers.emplace(word, (unsigned)tables.words.size());
	if (added)
		tables.words.push_back(word);
	return it->second;
}

void
AddName(Tables& tables, unsigned code, const std::string& name)
{
	tables.codes.push_back(code);
	// The start is noted before the words go in. SPACE, EXCLAMATION MARK and QUOTATION MARK, the
	// first names in the data, become the tokens 0, 1 2 and 3 2, with starts 0, 1 and 3.
	tables.nameStarts.push_back((unsigned)tables.tokens.size());
	std::stringstream stream(name);
	std::string word;
	while (stream >> word)
		tables.tokens.push_back(WordNumber(tables, word));
}

// The kind of a "<..., First>" range, as unicode_names.cpp names it.
const char*
RangeKind(const std::string& name)
{
	if (name.find("CJK Ideograph") != std::string::npos)
		return "kIdeographRange";
	if (name.find("Hangul Syllable") != std::string::npos)
		return "kHangulRange";
	// Surrogates must be tested before private use: "<Private Use High Surrogate, First>" holds
	// both texts.
	if (name.find("Surrogate") != std::string::npos)
		return "kSurrogateRange";
	if (name.find("Private Use") != std::string::npos)
		return "kPrivateUseRange";
	return NULL;
}

void
AddMark(Tables& tables, unsigned code)
{
	// Extending the last range relies on ascending codes. U+0483 to U+0487 (Mn) and U+0488 to
	// U+0489 (Me) end up as one range.
	if (!tables.marks.empty() && tables.marks.back().last + 1 == code)
		tables.marks.back().last = code;
	else
		tables.marks.push_back({code, code, ""});
}

bool
ReadCharacters(const char* path, Tables& tables)
{
	std::ifstream file(path);
	if (!file)
		return false;
	std::string line;
	unsigned rangeFirst = 0;
	while (std::getline(file, line)) {
		const std::vector<std::string> fields = SplitFields(line);
		if (fields.size() < 3)
			continue;
		const unsigned code = (unsigned)std::stoul(fields[0], nullptr, 16);
		// The data is sorted by code, so no later line is wanted. The tables inherit that order,
		// and the binary searches in unicode_names.cpp depend on it.
		if (code > kLastCode)
			break;
		const std::string& name = fields[1];
		const std::string& category = fields[2];
		if (category == "Mn" || category == "Me")
			AddMark(tables, code);
		// Controls are told by category because their name field is the placeholder "<control>",
		// which the last branch would drop. Each becomes a range of one code.
		if (category == "Cc") {
			tables.ranges.push_back({code, code, "kControlRange"});
		} else if (name.ends_with(", First>")) {
			rangeFirst = code;
		} else if (name.ends_with(", Last>")) {
			if (const char* kind = RangeKind(name))
				tables.ranges.push_back({rangeFirst, code, kind});
		} else if (name[0] != '<') {
			AddName(tables, code, name);
		}
	}
	return true;
}

bool
ReadJamo(const char* path, Tables& tables)
{
	std::ifstream file(path);
	if (!file)
		return false;
	std::string line;
	while (std::getline(file, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		const unsigned code = (unsigned)std::stoul(line, nullptr, 16);
		std::string shortName;
		std::stringstream rest(line.substr(line.find(';') + 1));
		rest >> shortName;
		// A jamo without a short name, such as U+110B, has its comment right after the semicolon,
		// so the first word read is "#".
		if (shortName == "#")
			shortName.clear();
		// Vowels start at U+1161 and trailing consonants at U+11A8. A name's position in its list
		// is the index GetHangulName computes, so file order matters.
		const int part = code < 0x1161 ? 0 : code < 0x11A8 ? 1 : 2;
		tables.jamo[part].push_back(shortName);
	}
	return true;
}

void
WriteNumbers(std::ostream& out, const char* declaration,
	const std::vector<unsigned>& numbers)
{
	out << declaration << " = {";
	for (size_t i = 0; i < numbers.size(); i++)
		out << (i % 16 == 0 ? "\n\t" : " ") << numbers[i] << ",";
	out << "\n};\n";
}

void
WriteRanges(std::ostream& out, const char* declaration,
	const std::vector<Range>& ranges)
{
	out << declaration << " = {\n";
	for (const Range& range : ranges) {
		out << "\t{" << range.first << ", " << range.last;
		if (range.kind[0] != '\0')
			out << ", " << range.kind;
		out << "},\n";
	}
	out << "};\n";
}

void
WriteStrings(std::ostream& out, const char* declaration,
	const std::vector<std::string>& strings)
{
	out << declaration << " = {";
	for (size_t i = 0; i < strings.size(); i++)
		out << (i % 8 == 0 ? "\n\t" : " ") << '"' << strings[i] << "\",";
	out << "\n};\n";
}

void
WriteTables(std::ostream& out, Tables& tables)
{
	// A closing start lets the last name's end be read from the next entry, like every other
	// name's.
	tables.nameStarts.push_back((unsigned)tables.tokens.size());
	std::vector<unsigned> wordStarts;
	std::string words;
	for (const std::string& word : tables.words) {
		wordStarts.push_back((unsigned)words.size());
		words += word;
	}
	// SPACE, EXCLAMATION and MARK alone would give the starts 0, 5 and 16, and 20 to close.
	wordStarts.push_back((unsigned)words.size());

	// The generated source includes the header for its extern declarations as well as its types:
	// without them these namespace-level const tables would have internal linkage and
	// unicode_names.cpp could not link to them.
	out << "// Made by make_unicode_names from the Unicode Character "
		   "Database.\n#include \"unicode/unicode_names_data.h\"\n\n"
		   "namespace UnicodeNamesData {\n\n";
	out << "const char kWords[] = \"" << words << "\";\n";
	out << "const int32 kWordCount = " << tables.words.size() << ";\n";
	WriteNumbers(out, "const uint32 kWordStarts[]", wordStarts);
	out << "const int32 kNamedCount = " << tables.codes.size() << ";\n";
	WriteNumbers(out, "const uint16 kNamedCodes[]", tables.codes);
	WriteNumbers(out, "const uint32 kNameStarts[]", tables.nameStarts);
	WriteNumbers(out, "const uint16 kNameWords[]", tables.tokens);
	out << "const int32 kRangeCount = " << tables.ranges.size() << ";\n";
	WriteRanges(out, "const CodeRange kRanges[]", tables.ranges);
	out << "const int32 kMarkRangeCount = " << tables.marks.size() << ";\n";
	WriteRanges(out, "const CodeRange kMarkRanges[]", tables.marks);
	WriteStrings(out, "const char* const kJamoLeading[]", tables.jamo[0]);
	WriteStrings(out, "const char* const kJamoVowel[]", tables.jamo[1]);
	WriteStrings(out, "const char* const kJamoTrailing[]", tables.jamo[2]);
	out << "\n} // namespace UnicodeNamesData\n";
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc != 4) {
		std::cerr << "usage: make_unicode_names UnicodeData.txt Jamo.txt "
					 "output.cpp\n";
		return 2;
	}
	Tables tables;
	if (!ReadCharacters(argv[1], tables) || !ReadJamo(argv[2], tables)) {
		std::cerr << "make_unicode_names: cannot read the Unicode data\n";
		return 1;
	}
	// Word numbers are written as uint16, and GetHangulName divides by fixed counts of 21 vowels
	// and 28 trailing parts, so other sizes must stop the build here.
	if (tables.words.size() > 0xFFFF || tables.jamo[0].size() != 19
		|| tables.jamo[1].size() != 21 || tables.jamo[2].size() != 27) {
		std::cerr << "make_unicode_names: unexpected Unicode data\n";
		return 1;
	}
	// The trailing jamo table starts with "no trailing consonant".
	tables.jamo[2].insert(tables.jamo[2].begin(), "");
	std::ofstream out(argv[3]);
	WriteTables(out, tables);
	// Closing flushes the buffered text before the stream's state is tested, so a failed last
	// write also gives exit status 1.
	out.close();
	return out ? 0 : 1;
}
