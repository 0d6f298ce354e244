// Powers of ten as the extended values nearest to them, for ScaleByPowerOfTen.
// Generated with glibc's correctly rounded strtold ("1eN" printed with %La).
// Up to 1e27 they are exact: 5^27 < 2^64 fits the 64-bit significand.
#pragma once

namespace calc::detail {

// 10^k for k = 0..31.
inline constexpr long double kPow10Small[32] = {
    0x8p-3L,                 0xap+0L,                 0xc.8p+3L,
    0xf.ap+6L,               0x9.c4p+10L,             0xc.35p+13L,
    0xf.424p+16L,            0x9.8968p+20L,           0xb.ebc2p+23L,
    0xe.e6b28p+26L,          0x9.502f9p+30L,          0xb.a43b74p+33L,
    0xe.8d4a51p+36L,         0x9.184e72ap+40L,        0xb.5e620f48p+43L,
    0xe.35fa931ap+46L,       0x8.e1bc9bf04p+50L,      0xb.1a2bc2ec5p+53L,
    0xd.e0b6b3a764p+56L,     0x8.ac7230489e8p+60L,    0xa.d78ebc5ac62p+63L,
    0xd.8d726b7177a8p+66L,   0x8.78678326eac9p+70L,   0xa.968163f0a57b4p+73L,
    0xd.3c21bcecceda1p+76L,  0x8.4595161401484ap+80L, 0xa.56fa5b99019a5c8p+83L,
    0xc.ecb8f27f4200f3ap+86L,
    0x8.13f3978f8940984p+90L,   // 1e28, the first inexact one
    0xa.18f07d736b90be5p+93L, 0xc.9f2c9cd04674edfp+96L, 0xf.c6f7c4045812296p+99L,
};

// 10^(32j) for j = 0..15 (index 0 unused).
inline constexpr long double kPow10Mid[16] = {
    1.0L,
    0x9.dc5ada82b70b59ep+103L,  0xc.2781f49ffcfa6d5p+209L,  0xe.fb3ab16c59b14a3p+315L,
    0x9.3ba47c980e98cep+422L,   0xb.616a12b7fe617aap+528L,  0xe.070f78d3927556bp+634L,
    0x8.a5296ffe33cc93p+741L,   0xa.a7eebfb9df9de8ep+847L,  0xd.226fc195c6a2f8cp+953L,
    0x8.1842f29f2cce376p+1060L, 0x9.fa42700db900ad2p+1166L, 0xc.4c5e310aef8aa17p+1272L,
    0xf.28a9c07e9b09c59p+1378L, 0x9.57a4ae1ebf7f3d4p+1485L, 0xb.83ed8dc0795a262p+1591L,
};

// 10^(512j) for j = 0..9 (index 0 unused).
inline constexpr long double kPow10Large[10] = {
    1.0L,
    0xe.319a0aea60e91c7p+1697L,  0xc.976758681750c17p+3398L,  0xb.2b8353b3993a7e4p+5099L,
    0x9.e8b3b5dc53d5de5p+6800L,  0x8.ca554c020a1f0a6p+8501L,  0xf.9895d25d88b5a8bp+10201L,
    0xd.d5dc8a2bf27f3f8p+11902L, 0xc.46052028a20979bp+13603L, 0xa.e3511626ed559fp+15304L,
};

}  // namespace calc::detail
