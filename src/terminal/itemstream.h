// The item stream every save and data file of the game is written in: items separated by
// commas or line ends, strings in double quotes (no escapes), truth values as #TRUE# and
// #FALSE#, integers in plain decimal, floating values with a point; one write is one line
// ended by CR LF. Readers take the items in order whatever the line breaks.
//
// A reader never applies anything half-read: callers read every item into a temporary record,
// check ok(), and only then commit. A short or malformed file makes ok() false with a message
// naming the item.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ItemWriter {
 public:
  // A string item. A double quote cannot be stored in the stream, so it is dropped.
  ItemWriter& Str(std::string_view s);
  ItemWriter& Int(int64_t v);
  // A truth value: -1 (or any non-zero value) is #TRUE#, 0 is #FALSE#.
  ItemWriter& Bool(int v);
  // A floating value in decimal with a point (shortest text that reads back to the same float).
  ItemWriter& Float(float v);
  ItemWriter& Double(double v);
  // Ends the current write: CR LF.
  ItemWriter& EndLine();

  const std::string& Text() const { return out_; }
  // Empty, or why a value could not be written (SaveTo then refuses to write).
  const std::string& failure() const { return failure_; }
  // Writes the text by atomic replace. On failure returns false with the reason.
  bool SaveTo(const std::string& path, std::string* error = nullptr) const;

 private:
  void Sep();
  template <typename T>
  ItemWriter& Floating(T v);
  std::string out_;
  std::string failure_;
  bool lineOpen_ = false;
};

class ItemReader {
 public:
  explicit ItemReader(std::string data);
  // Reads a whole file; nullopt when it cannot be read (with the reason).
  static std::optional<ItemReader> Open(const std::string& path, std::string* error = nullptr);

  // Each reads the next item. On a missing or malformed item the reader fails: this and every
  // later read return false and leave `out` unchanged.
  bool Str(std::string& out);
  bool Int16(int16_t& out);
  bool Int32(int32_t& out);
  // A truth value: #TRUE# -1, #FALSE# 0; a number reads as -1 when non-zero.
  bool Bool(int16_t& out);
  bool Float(float& out);
  bool Double(double& out);
  // Skips one item of any kind.
  bool Skip();

  bool ok() const { return ok_; }
  // True when only white space (or nothing) is left.
  bool AtEnd();
  const std::string& error() const { return error_; }
  int itemsRead() const { return items_; }

 private:
  bool Next(std::string& raw, bool& quoted);
  bool Fail(const std::string& why);
  bool NumberText(std::string& text);
  template <typename T>
  bool Number(T& out);
  std::string data_;
  size_t pos_ = 0;
  int items_ = 0;
  int current_ = 0;  // the item being read
  bool ok_ = true;
  std::string error_;
};
