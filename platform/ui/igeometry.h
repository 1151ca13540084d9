// Points, sizes and rectangles in pixels, y upwards from the lower-left.
#pragma once

// Value types for pixel geometry: a point and a size make a rectangle, and a rectangle gives its
// lower-left point and its size back. IRectangle stores its edges rather than a size, so width and
// height are differences that follow a change of an edge. Nothing checks or reorders the numbers:
// a right edge smaller than the left one gives a negative width.
class IPoint {
public:
    constexpr IPoint(long x = 0, long y = 0) : x_(x), y_(y) {}
    constexpr long x() const { return x_; }
    constexpr long y() const { return y_; }
    constexpr bool operator==(const IPoint&) const = default;

private:
    long x_, y_;
};

class ISize {
public:
    constexpr ISize(long width = 0, long height = 0) : width_(width), height_(height) {}
    constexpr long width() const { return width_; }
    constexpr long height() const { return height_; }
    constexpr ISize& setWidth(long width)
    {
        width_ = width;
        return *this;
    }
    constexpr ISize& setHeight(long height)
    {
        height_ = height;
        return *this;
    }
    constexpr ISize operator+(const ISize& other) const
    {
        return ISize(width_ + other.width_, height_ + other.height_);
    }
    constexpr bool operator==(const ISize&) const = default;

private:
    long width_, height_;
};

// A rectangle from its lower-left corner to its upper-right corner, which
// lies just outside it.
class IRectangle {
public:
    constexpr IRectangle() = default;
    constexpr IRectangle(long left, long bottom, long right, long top)
        : left_(left), bottom_(bottom), right_(right), top_(top)
    {
    }
    // Origin (10, 20) with size 30 by 40 gives right 40 and top 60; the last column inside is 39
    // and the last row 59.
    constexpr IRectangle(const IPoint& origin, const ISize& size)
        : left_(origin.x()),
          bottom_(origin.y()),
          right_(origin.x() + size.width()),
          top_(origin.y() + size.height())
    {
    }
    constexpr long left() const { return left_; }
    constexpr long bottom() const { return bottom_; }
    constexpr long right() const { return right_; }
    constexpr long top() const { return top_; }
    constexpr long width() const { return right_ - left_; }
    constexpr long height() const { return top_ - bottom_; }
    constexpr IPoint bottomLeft() const { return IPoint(left_, bottom_); }
    constexpr ISize size() const { return ISize(width(), height()); }
    // Puts the lower-left corner on the point; the size is read from the old edges before the
    // assignment replaces them.
    constexpr IRectangle& moveTo(const IPoint& point)
    {
        *this = IRectangle(point, size());
        return *this;
    }
    // Both edges of an axis move by the same offset, so width and height stay as they were.
    constexpr IRectangle& moveBy(const IPoint& offset)
    {
        left_ += offset.x();
        right_ += offset.x();
        bottom_ += offset.y();
        top_ += offset.y();
        return *this;
    }
    constexpr bool operator==(const IRectangle&) const = default;

private:
    long left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
};
