#pragma once
// Where a PNG is read from: a caller's bytes seen in place, or an open file.

#include <QByteArray>
#include <QIODevice>
#include <cstdint>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // The n bytes at offset: in place for memory, read into `scratch` for a file.
    // Null when they are not all there.
    virtual const uint8_t *fetch(qint64 offset, qint64 n, QByteArray &scratch) = 0;
    // The whole image as one array (the slice for memory, the file's content).
    virtual QByteArray all() = 0;
};

class MemorySource : public ByteSource {
public:
    // Views bytes[start, start + length) without copying; the caller keeps them alive.
    MemorySource(const QByteArray &bytes, qint64 start, qint64 length)
    {
        if (start >= 0 && length >= 0 && start <= bytes.size() && length <= bytes.size() - start)
            view_ = QByteArray::fromRawData(bytes.constData() + start, length);
    }
    explicit MemorySource(QByteArray owned) : view_(std::move(owned)) {}
    qint64 size() const override { return view_.size(); }
    const uint8_t *fetch(qint64 offset, qint64 n, QByteArray &) override
    {
        if (offset < 0 || n < 0 || offset > view_.size() || n > view_.size() - offset)
            return nullptr;
        return reinterpret_cast<const uint8_t *>(view_.constData()) + offset;
    }
    QByteArray all() override { return view_; }
    // A private copy, for when the caller's bytes may go away.
    void detach() { view_ = QByteArray(view_.constData(), view_.size()); }

private:
    QByteArray view_;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(QIODevice *device) : device_(device) {}
    qint64 size() const override { return device_ ? device_->size() : 0; }
    const uint8_t *fetch(qint64 offset, qint64 n, QByteArray &scratch) override
    {
        if (!device_ || offset < 0 || n < 0 || offset > size() || n > size() - offset)
            return nullptr;
        if (!device_->seek(offset))
            return nullptr;
        scratch.resize(n);
        if (n > 0 && device_->read(scratch.data(), n) != n)
            return nullptr;
        return reinterpret_cast<const uint8_t *>(scratch.constData());
    }
    QByteArray all() override
    {
        if (!device_ || !device_->seek(0))
            return {};
        return device_->read(size());
    }

private:
    QIODevice *device_;
};
