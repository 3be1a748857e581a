// FileDescriptor: sole owner of an open descriptor, closed when dropped.
#ifndef ZORVEL_MODEL_FILE_DESCRIPTOR_H
#define ZORVEL_MODEL_FILE_DESCRIPTOR_H

class FileDescriptor {
public:
	explicit FileDescriptor(int descriptor = -1);
	FileDescriptor(FileDescriptor&& other) noexcept;
	FileDescriptor& operator=(FileDescriptor&& other) noexcept;
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;
	~FileDescriptor();

	bool IsOpen() const;
	int Get() const;

private:
	void Close();

	int fDescriptor;
};

#endif
