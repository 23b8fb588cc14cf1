#pragma once
// The text of one value as read, in 11 bytes: a set holds one per value, and
// nearly every value's text (a number of a few digits, a word, "?") is short.
// A text of up to 10 characters is kept in place; a longer one in a block of
// its own, which the text owns. The text reads as a std::string_view, and
// converts to a std::string where one is asked for.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace varno {

class Tvaluetext {
public:
    static constexpr std::size_t kInplace = 10;   // the longest text kept in place

    Tvaluetext() noexcept { setinplace(0); }
    explicit Tvaluetext(std::string_view text) { put(text); }
    // A text in place is its bytes: a row's copy copies them as they are.
    Tvaluetext(const Tvaluetext& other) {
        if (other.inplace())
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        else
            put(other.view());
    }
    Tvaluetext(Tvaluetext&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.setinplace(0);
    }
    Tvaluetext& operator=(const Tvaluetext& other) { return assign(other.view()); }
    Tvaluetext& operator=(Tvaluetext&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.setinplace(0);
        }
        return *this;
    }
    Tvaluetext& operator=(std::string_view text) { return assign(text); }
    Tvaluetext& operator=(const std::string& text) { return assign(text); }
    Tvaluetext& operator=(const char* text) { return assign(text); }
    ~Tvaluetext() { release(); }

    // Replaces the text; the text given may be a part of this one.
    Tvaluetext& assign(std::string_view text) {
        Tvaluetext made(text);
        release();
        std::memcpy(bytes_, made.bytes_, sizeof bytes_);
        made.setinplace(0);
        return *this;
    }
    void clear() {
        release();
        setinplace(0);
    }
    // Replaces the text by the n (at most kInplace) characters at text, which
    // is read as kInplace bytes: a reader of a longer buffer makes a short
    // text so with a copy of known length, the bytes past n left out.
    void setshort(const char* text, std::size_t n) noexcept {
        release();
        for (std::size_t i = 0; i < kInplace; ++i) bytes_[i] = static_cast<char>(text[i] & kFirstbytes[n][i]);
        bytes_[kInplace] = static_cast<char>(kInplace - n);
    }

    std::size_t size() const noexcept { return inplace() ? kInplace - static_cast<std::uint8_t>(bytes_[kInplace]) : heapsize(); }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    // The characters, followed by a terminating zero.
    const char* data() const noexcept { return inplace() ? bytes_ : heapchars(); }
    char* data() noexcept { return inplace() ? bytes_ : heapchars(); }
    const char* c_str() const noexcept { return data(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char* begin() noexcept { return data(); }
    char* end() noexcept { return data() + size(); }
    char operator[](std::size_t i) const noexcept { return data()[i]; }
    char& operator[](std::size_t i) noexcept { return data()[i]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }

    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string substr(std::size_t at, std::size_t n = std::string::npos) const { return std::string(view().substr(at, n)); }
    std::size_t find(std::string_view what, std::size_t at = 0) const noexcept { return view().find(what, at); }
    std::size_t find(char what, std::size_t at = 0) const noexcept { return view().find(what, at); }

    friend bool operator==(const Tvaluetext& a, const Tvaluetext& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const Tvaluetext& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const Tvaluetext& a, const Tvaluetext& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const Tvaluetext& a, std::string_view b) noexcept { return a.view() <=> b; }
    friend std::string operator+(const Tvaluetext& a, const Tvaluetext& b) { return joined(a.view(), b.view()); }
    friend std::string operator+(const Tvaluetext& a, std::string_view b) { return joined(a.view(), b); }
    friend std::string operator+(std::string_view a, const Tvaluetext& b) { return joined(a, b.view()); }
    friend std::string operator+(const Tvaluetext& a, char b) { return joined(a.view(), std::string_view(&b, 1)); }
    friend std::string operator+(char a, const Tvaluetext& b) { return joined(std::string_view(&a, 1), b.view()); }
    friend std::ostream& operator<<(std::ostream& out, const Tvaluetext& text) { return out << text.view(); }

private:
    static constexpr char kHeap = static_cast<char>(0xFF);   // the last byte of a text kept in a block
    // Row n keeps the first n of kInplace bytes.
    static constexpr auto kFirstbytes = [] {
        std::array<std::array<unsigned char, kInplace>, kInplace + 1> rows{};
        for (std::size_t n = 0; n <= kInplace; ++n)
            for (std::size_t i = 0; i < n; ++i) rows[n][i] = 0xFF;
        return rows;
    }();

    // A block: the length, then the characters and a terminating zero.
    static std::string joined(std::string_view a, std::string_view b) {
        std::string s;
        s.reserve(a.size() + b.size());
        s.append(a);
        s.append(b);
        return s;
    }
    bool inplace() const noexcept { return bytes_[kInplace] != kHeap; }
    void setinplace(std::size_t n) noexcept {
        std::memset(bytes_ + n, 0, kInplace - n);
        bytes_[kInplace] = static_cast<char>(kInplace - n);
    }
    char* block() const noexcept {
        char* p = nullptr;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    std::size_t heapsize() const noexcept {
        std::size_t n = 0;
        std::memcpy(&n, block(), sizeof n);
        return n;
    }
    char* heapchars() const noexcept { return block() + sizeof(std::size_t); }
    void put(std::string_view text) {
        if (text.size() <= kInplace) {
            std::memcpy(bytes_, text.data(), text.size());
            setinplace(text.size());
            return;
        }
        char* p = new char[sizeof(std::size_t) + text.size() + 1];
        const std::size_t n = text.size();
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + sizeof n, text.data(), n);
        p[sizeof n + n] = '\0';
        std::memcpy(bytes_, &p, sizeof p);
        bytes_[kInplace] = kHeap;
    }
    void release() noexcept {
        if (!inplace()) delete[] block();
    }

    char bytes_[kInplace + 1];
};

}  // namespace varno
