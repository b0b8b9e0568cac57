// A fresh folder per test under the system's temporary folder, removed
// afterwards, for the files the tests write.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace zentrope::testing {

class TestFolder {
public:
    TestFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("zentrope-mkpub-") + test->test_suite_name() + "-" + test->name();
        for (char& letter : name)
            if (letter == '/')
                letter = '-';
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TestFolder() { std::filesystem::remove_all(m_path); }

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace zentrope::testing
