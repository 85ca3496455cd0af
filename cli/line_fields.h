// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "baroalt/cli/units.h"
#include "request.h"
#include "streams.h"

namespace baroalt::cli {

// A field whose quotes cannot be read: its number (0 when every field is
// fine) and whether text follows its closing quote or its quote never closes.
struct QuoteFault {
  std::size_t field = 0;
  bool unclosed = false;
};

// The first `most` fields of `line`: split at each `delimiter`, or, when it
// is empty, at runs of spaces and tabs, with blanks before the first and
// after the last field no part of any. With a delimiter, a field whose first
// byte is '"' is quoted as CSV writers quote: it runs to its closing quote,
// may hold the delimiter, and holds a quote as "". Such a field comes back
// with its quotes (FieldText takes them off). The quotes of every field of
// the line are checked, also past `most`; the first that cannot be read is
// returned.
QuoteFault SplitFields(std::string_view line, std::string_view delimiter, std::size_t most,
                       std::vector<std::string_view>& fields);

// Whether `line`, read as SplitFields reads it and begun inside a quoted field
// where `quoted` (the line before ended in one), ends inside a quoted field,
// so that its record goes on past its line end. Text after a closing quote is
// read as unquoted up to the next delimiter, as CSV readers read it. Only
// with a delimiter.
bool QuoteOpenAtEnd(std::string_view line, std::string_view delimiter, bool quoted);

// A field's text as SplitFields returned it: with a delimiter, a quoted
// field's content with each "" as one quote; else the field itself.
void FieldText(std::string_view field, bool quoted, std::string& text);

// Why a record begun with a quote that stays open was given up.
enum class Unclosed { No, AtEnd, OverLimit };

// What a quote fault says about its field: text after its closing quote, or
// (with `unclosed` set) a quote that never closes, for the reason given.
std::string QuoteMessage(const QuoteFault& fault, Unclosed unclosed);

// One record of field mode, as RecordReader reads it.
struct Record {
  // Its text without its own line end: with a delimiter, a quoted field's
  // line ends (CR LF or LF) inside it as they were.
  std::string text;
  bool carriageReturn = false;  // its own line end is CR LF
  unsigned long long line = 0;  // the number of its first line
  bool tooLong = false;         // its first line is over kMaxLine bytes: text empty, nothing more set
  // Set when a quote its first line leaves open does not close before the
  // input's end or within kMaxLine bytes: the record is then that line
  // alone, with its first fault in `fault`.
  Unclosed unclosed = Unclosed::No;
  QuoteFault fault;
  std::vector<std::string_view> fields;  // as SplitFields gives them, into `text`
};

// Field mode's records. Without a delimiter each line is one, split at
// blanks. With one, as CSV writers and spreadsheets write them (RFC 4180,
// either line end): a quoted field may hold line breaks, so a record runs on
// over the lines its quotes leave open. A quote that never closes loses
// nothing: its record is given up, its first line comes back as a bad one,
// and the lines after it are read again as records of their own. Lines are
// numbered as an editor shows them. Memory stays bounded by the limit,
// however long the input.
class RecordReader {
 public:
  RecordReader(LineReader& lines, std::string_view delimiter, std::size_t most);
  // Here, where field mode's loop inlines it: a line whose quotes all close
  // costs what reading and splitting it cost before records spanned lines.
  bool Next(Record& record) {
    if (!held_.empty()) [[unlikely]] {
      TakeHeld(record);
    } else if (!lines_.Next(record.text, record.tooLong)) {
      return false;
    } else {
      record.carriageReturn = lines_.CarriageReturn();
    }
    record.line = ++number_;
    record.unclosed = Unclosed::No;
    if (record.tooLong) [[unlikely]] {
      return true;
    }
    record.fault = SplitFields(record.text, delimiter_, most_, record.fields);
    if (record.fault.field != 0) [[unlikely]] {
      Faulted(record);
    }
    return true;
  }

 private:
  struct Line {
    std::size_t size;  // of its text in heldText_
    bool carriageReturn;
    bool tooLong;
    bool open;  // begun inside quotes, it ends inside them
  };
  // The first held line as the next record's first line.
  void TakeHeld(Record& record);
  // A first line with a quote fault: a record of its own, or, where it ends
  // inside quotes, one that runs on over the lines after it.
  void Faulted(Record& record);
  // Takes the open record in `record` on over the following lines.
  void Continue(Record& record);
  void Complete(Record& record);

  LineReader& lines_;
  std::string_view delimiter_;
  std::size_t most_;
  unsigned long long number_ = 0;  // of the last line taken
  // Lines read past a record's first line while its quote was open, not yet
  // taken. All but the last stay inside quotes begun before them; a line
  // begun inside quotes ends the same whichever line opened them, so a later
  // first line that leaves a quote open runs on over them all, and no line is
  // scanned twice to find where records end.
  std::deque<Line> held_;
  std::string heldText_;       // their texts, one after the other
  std::size_t heldStart_ = 0;  // where the first one's text starts
  std::size_t heldBytes_ = 0;  // their bytes, each with its line end
  std::string line_;           // a line being read
};

// The field mode's fields of one line, in the order the window reads them
// for the command (so that a line's first fault is the window's), with the
// field number and what it holds.
struct NamedField {
  std::size_t number;
  const char* holds;
};
std::vector<NamedField> FieldsInReadingOrder(const Request& request);

// The header lines' new field: the result's name and unit, "altitude_ft".
std::string ResultName(Command command, const Units& units);
// What the header lines get: the result's name, or the atmosphere command's
// column names separated by `delimiter`; with `quoting`, each name that holds
// the delimiter quoted.
std::string HeaderFields(const Request& request, std::string_view delimiter, bool quoting);

}  // namespace baroalt::cli
