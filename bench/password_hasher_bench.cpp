// Our PBKDF2 against OpenSSL's own, same password, salt and work in the same run.
#include "db/password_hasher.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

const QByteArray kPassword = QByteArrayLiteral("correct horse battery staple");
// The 32 hex digits decode to 16 bytes of salt.
const QByteArray kSalt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
constexpr int kIterations = 100000;
// 32 bytes is exactly one SHA-256 output, so PBKDF2 derives a single block and runs the iterations
// once. At 33 bytes a second block would be needed, and OpenSSL's time would double.
constexpr int kKeyLength = 32;

void BM_OpenSSL_PKCS5_PBKDF2_HMAC(benchmark::State& state)
{
    unsigned char out[kKeyLength];
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(kPassword.constData(), static_cast<int>(kPassword.size()),
                          reinterpret_cast<const unsigned char*>(kSalt.constData()),
                          static_cast<int>(kSalt.size()), kIterations, EVP_sha256(), kKeyLength, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_OpenSSL_PKCS5_PBKDF2_HMAC)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PasswordHasher_pbkdf2(benchmark::State& state)
{
    for (auto _ : state) {
        // The key is a new QByteArray in each timed pass, while the OpenSSL loop reuses one stack
        // buffer.
        QByteArray key = zolvo::PasswordHasher::pbkdf2(kPassword, kSalt, kIterations, kKeyLength);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_PasswordHasher_pbkdf2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
