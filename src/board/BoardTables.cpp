// board/BoardTables.cpp — the board's constant tables: step tables, man values, signature keys.
#include "board/BoardInternal.h"

// Rook directions first (up, right, down, left), then the bishop diagonals; generation and the
// attack test walk them in this order.
constexpr int8_t kDirections[8] = {-16, 1, 16, -1, -15, 17, 15, -17};
constexpr int8_t kKnightOffsets[8] = {-31, 18, 31, -18, -14, 33, 14, -33};
const int kPieceValue[6] = {0, 950, 500, 320, 320, 100};

// clang-format off
// The castling rights that stay when a move leaves or lands on a square; only the king and rook
// home squares take any away. Grid in board order, rank 8 first, off-board half of each row kept.
const uint8_t kCastleKeep[128] = {
    7, 15, 15, 15, 3, 15, 15, 11, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    13, 15, 15, 15, 12, 15, 15, 14, 15, 15, 15, 15, 15, 15, 15, 15,
};
// clang-format on

// The line step from one square toward another on the same rank, file or diagonal, indexed by
// the difference of the two squares plus 119 (0 when they share no line). 0x88 differences are
// unique, so one pair of squares per difference fills the table.
static constexpr int Sign(int x) { return (x > 0) - (x < 0); }
static constexpr LineTable BuildLineSteps() {
    LineTable t{};
    for (int from = 0; from < 0x78; from = (from + 9) & 0xF7)
        for (int to = 0; to < 0x78; to = (to + 9) & 0xF7) {
            int rows = (to >> 4) - (from >> 4), files = (to & 7) - (from & 7);
            if (from != to && (rows == 0 || files == 0 || rows == files || rows == -files))
                t.step[to - from + 119] = (int8_t)(Sign(rows) * 16 + Sign(files));
        }
    return t;
}
const LineTable kLineSteps = BuildLineSteps();

// For every difference of two squares, the men that reach across it in one move (sliding men given
// an empty path). A white pawn attacks toward rank 8, so its target lies 15 or 17 below it in index.
static constexpr int Magnitude(int x) { return x < 0 ? -x : x; }
static constexpr AttackerTable BuildAttackers() {
    AttackerTable t{};
    for (int from = 0; from < 0x78; from = (from + 9) & 0xF7)
        for (int to = 0; to < 0x78; to = (to + 9) & 0xF7) {
            if (from == to) continue;
            int rows = (to >> 4) - (from >> 4), files = (to & 7) - (from & 7);
            int r = Magnitude(rows), f = Magnitude(files);
            int kinds = 0;
            if (r <= 1 && f <= 1) kinds |= ATTACKER_KING;
            if (r == 0 || f == 0) kinds |= ATTACKER_ROOK | ATTACKER_QUEEN;
            if (r == f) kinds |= ATTACKER_BISHOP | ATTACKER_QUEEN;
            if ((r == 1 && f == 2) || (r == 2 && f == 1)) kinds |= ATTACKER_KNIGHT;
            if (f == 1 && rows == -1) kinds |= ATTACKER_WHITE_PAWN;
            if (f == 1 && rows == 1) kinds |= ATTACKER_BLACK_PAWN;
            t.kinds[to - from + 119] = (uint8_t)kinds;
        }
    return t;
}
const AttackerTable kAttackers = BuildAttackers();

static constexpr ReachTable BuildReach() {
    ReachTable t{};
    for (int from = 0; from < 0x78; from = (from + 9) & 0xF7)
        for (int to = 0; to < 0x78; to = (to + 9) & 0xF7)
            if (kAttackers.kinds[to - from + 119]) t.from[SetRow(to)] |= 1ull << ((from >> 4) * 8 + (from & 7));
    return t;
}
const ReachTable kReach = BuildReach();

// The squares along each direction of kDirections from a square, the square itself left out.
static constexpr RayTable BuildRays() {
    RayTable t{};
    for (int d = 0; d < 8; d++)
        for (int from = 0; from < 0x78; from = (from + 9) & 0xF7)
            for (int to = from + kDirections[d]; !(to & 0x88); to += kDirections[d])
                t.ray[d][SetRow(from)] |= 1ull << ((to >> 4) * 8 + (to & 7));
    return t;
}
const RayTable kRays = BuildRays();

#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
static constexpr RowRayTable BuildRowRays() {
    const RayTable rays = BuildRays();
    RowRayTable t{};
    for (int i = 0; i < SET_ROWS; i++)
        for (int d = 0; d < 8; d++) t.ray[i][d] = rays.ray[d][i];
    return t;
}
const RowRayTable kRowRays = BuildRowRays();
#endif

// The rays of the rook directions together, and those of the bishop directions.
static constexpr LineSets BuildLineSets() {
    const RayTable rays = BuildRays();
    LineSets t{};
    for (int i = 0; i < SET_ROWS; i++)
        for (int d = 0; d < 8; d++) (d < 4 ? t.straight : t.diagonal)[i] |= rays.ray[d][i];
    return t;
}
const LineSets kLineSets = BuildLineSets();

#if UINTPTR_MAX == 0xFFFFFFFFu
// A board square's bit alone, by board square: SquareBit's table on a 32-bit target; off-board cells stay 0.
static constexpr SquareBitTable BuildSquareBits() {
    SquareBitTable t{};
    for (int sq = 0; sq < 0x78; sq = (sq + 9) & 0xF7) {
        const int i = (sq >> 4) * 8 + (sq & 7);
        t.bit[sq] = 1ull << i;
        t.half[sq] = 1u << (i & 31);
    }
    return t;
}
const SquareBitTable kSquareBits = BuildSquareBits();
#endif

// The squares a given set of offsets away from each square (a knight's jumps, a king's steps).
static constexpr JumpTable BuildJumps(const int8_t* offsets, int count) {
    JumpTable t{};
    for (int from = 0; from < 0x78; from = (from + 9) & 0xF7)
        for (int i = 0; i < count; i++) {
            int to = from + offsets[i];
            if (!(to & 0x88)) t.to[SetRow(from)] |= 1ull << ((to >> 4) * 8 + (to & 7));
        }
    return t;
}
const JumpTable kKnightJumps = BuildJumps(kKnightOffsets, 8);
const JumpTable kKingSteps = BuildJumps(kDirections, 8);

// A white pawn strikes toward rank 8, so the squares it strikes a square from lie 15 and 17 above it in index.
static constexpr int8_t kWhiteStrikers[2] = {15, 17};
static constexpr int8_t kBlackStrikers[2] = {-15, -17};
const JumpTable kPawnStrikers[2] = {BuildJumps(kWhiteStrikers, 2), BuildJumps(kBlackStrikers, 2)};

// Indexed by the piece byte's colour and type bits; bytes that are no man have no kind.
// clang-format off
const uint8_t kAttackerKind[64] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    ATTACKER_KING, ATTACKER_QUEEN, ATTACKER_ROOK, ATTACKER_BISHOP, ATTACKER_KNIGHT, ATTACKER_WHITE_PAWN, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    ATTACKER_KING, ATTACKER_QUEEN, ATTACKER_ROOK, ATTACKER_BISHOP, ATTACKER_KNIGHT, ATTACKER_BLACK_PAWN, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on

// clang-format off
// Signature keys, drawn in this order from SplitMix64 (state starting at 0, low 32 bits of each
// output): SigPiece rows 0..11 square by square, SigSide, SigCastle, SigEnPassant. Each block of
// eight keys is one rank, rank 8 first.

constexpr uint32_t SigPiece[12][64] = {
    // white king
    {
        0x7B1DCDAF, 0xA1B965F4, 0x8009454F, 0x724C81EC, 0x51A8749B, 0x747EA2EA, 0x1F4532E1, 0xC916AB3C,
        0x41C98AC3, 0x368CB0A6, 0x3CB13D09, 0x055BDEF6, 0xE0BBDB7B, 0x983AA92F, 0x00CC4D19, 0x971D80AB,
        0x75521255, 0x2B7F7F86, 0x83914F64, 0x5A4485AC, 0x100B9ED7, 0x1825F10D, 0x0DCA2F6A, 0x7BD2634C,
        0xF5407269, 0xDB4C4F7B, 0x92233300, 0x7DE1D510, 0xB45C6316, 0x0F4D3872, 0x72F3454F, 0xA8E40225,
        0x4963BAB0, 0x111AC529, 0x599DC6F7, 0x93D108C3, 0x81DAA383, 0xB43343A1, 0xCBE531DF, 0x24851729,
        0xA792922A, 0x918175CE, 0x302278A8, 0x7019E937, 0x52EBF438, 0x0A691E37, 0x763E79AD, 0x743AAE49,
        0xB1A1F2E1, 0x4F4F52DA, 0xA71A5EB1, 0xB6513356, 0xD4367D77, 0x23CE3C71, 0x0043C714, 0x844F1705,
        0xDD9E0EC1, 0x82BB9698, 0xCBC87656, 0xA17B3C8F, 0x1D5C5D7B, 0x1CBBF170, 0x29A88F1D, 0xB8BB18FB,
    },
    // white queen
    {
        0x6C6AD50E, 0x3E46F143, 0x99A4FC72, 0x8A8BB259, 0xAED5BDFC, 0x8D8553C0, 0x8C4064C0, 0x1D86A66F,
        0x03C367A8, 0x1EC11786, 0xEE954551, 0x0555C6DF, 0x72403C08, 0x1BFA1137, 0xB5C554E1, 0x7441BCD2,
        0xB48216E8, 0x40BF0048, 0xA0EE15B4, 0x96A7EEA1, 0x98F8A0FD, 0x0E3335A7, 0xEBCB1CCA, 0x7453424E,
        0x05234C6D, 0xA6F2B568, 0x39AC2C65, 0x14D23C6F, 0x57E00235, 0xC6589373, 0x6DD3AEE7, 0xC376CC66,
        0x897B2307, 0x6343E5C3, 0x9EBA2304, 0x6BD1A506, 0x00A05F50, 0x0385CDBC, 0xD78101DA, 0x6CA266AC,
        0xBB2DC749, 0x8493CD8C, 0x336BD182, 0x3741519B, 0xB109AC94, 0x813CB177, 0x0F7C9370, 0xCDE95015,
        0xFB354461, 0x64ED82F2, 0x41CE6808, 0xC9643C37, 0xA70FA9C0, 0xA4005729, 0x927B52D8, 0x42F6791F,
        0xCAB4ADAE, 0xC5AB61D6, 0x79D452D9, 0x0085641C, 0x157C85D0, 0x4E08F3A3, 0x06C41FC2, 0x45A39C19,
    },
    // white rook
    {
        0xD20F0841, 0x57E774B8, 0xAF5B0CC3, 0xA23864A4, 0xA1D0F7BD, 0x3349F8E4, 0x86039FE8, 0xD953EFF2,
        0x650D04E1, 0x46980CAD, 0x5299106C, 0x1ADEA7CD, 0xF04895B4, 0x3F62C0E0, 0xF4ECF37F, 0xA352437F,
        0xC34D6363, 0x0786CF50, 0x0E6C9D8A, 0x776E37E1, 0x6BA7EEE8, 0xE9660C62, 0x116B5E0B, 0x0F6A3645,
        0xBD82131B, 0xD319AEC0, 0x553D320B, 0x47612DCF, 0x7C0A77F5, 0x381EC437, 0xA24494AE, 0xCDC895A9,
        0x586D7A91, 0xC2F49745, 0x2ACBD1F0, 0x47C1C8E1, 0x7D015BF6, 0x7511B6A9, 0x2E89A193, 0x498D8347,
        0x123D6FAA, 0x102301EB, 0x17A43C52, 0x1355EF2D, 0xFDEE7CFC, 0x86E29EED, 0x64517F89, 0xE8A6849D,
        0x2E8F9CB0, 0xEF54F7C3, 0xAAC3A919, 0xACF748A0, 0x3B1E1B78, 0x0DF9FAEE, 0x796893BA, 0x2070E652,
        0x97A12DCC, 0x75704F28, 0x70A924FB, 0x1BFC419C, 0x52B85C1F, 0x6211CC67, 0x1DB57FF0, 0xA1A8E901,
    },
    // white bishop
    {
        0x5ADA36DA, 0xB42E37D4, 0x91D6A7D1, 0xA357F38E, 0x09E447F0, 0x25215BE0, 0x1E33C095, 0x533E80AC,
        0xE8301D95, 0x83D9BA21, 0x3B0E7D2E, 0x3A8A8D6C, 0xA7CBF6BD, 0xC4E2A6A7, 0xD50577A9, 0xB539087D,
        0x552B4F57, 0x0A8A8898, 0x7FB54B19, 0xE50EF3EF, 0xE2EFD65C, 0x9785F572, 0xF2B0F37A, 0x3B343439,
        0x212E37E8, 0xD4FC75ED, 0x9697108E, 0x5DB69BEE, 0x41DAF445, 0x1E81A5FC, 0xE77DE273, 0x5E06513A,
        0x02987CAB, 0x6A4E55A8, 0xF39ACDD4, 0x8170CDE1, 0x7E1854C9, 0xD55DF899, 0xF1067032, 0xCE60FAB0,
        0x286D18B1, 0xB85ED6D8, 0xE3ACC5A3, 0x42CEA639, 0x1D904827, 0xBD9CDEE5, 0x7FFBB613, 0x79963D1B,
        0x6CC24920, 0xC57169FB, 0xFEB62D07, 0xC88469F4, 0xE68DFEE4, 0x2A105536, 0x3AEFC159, 0x9DF63EE2,
        0x76CC6044, 0x226C6AB6, 0x07BDFDAB, 0x8E0D2933, 0xBA00B9CC, 0xF0003EE8, 0xA75FB9BE, 0x47BCF19E,
    },
    // white knight
    {
        0xB7C7534D, 0x36F7E211, 0x5D0B9393, 0x4C55DBF2, 0x281831AB, 0x3E59653D, 0x129D0DE5, 0x764F4CBA,
        0xEDF98A29, 0x9FD97DC4, 0x4A188588, 0x0B42D718, 0x138F2863, 0xF35176F4, 0xDAB9CD77, 0x47D5C211,
        0x56C0137B, 0x6DA2E896, 0x071E876D, 0xB975969A, 0xB6052E93, 0x274738AF, 0xE5CFB767, 0xBD74A766,
        0xFD8880C0, 0xC3CB338D, 0x352B6DBD, 0x1E7B9D80, 0x84214635, 0xCABC211E, 0x69F1A127, 0xF8FE99E7,
        0xFDF6900B, 0x132472A9, 0x783CE84F, 0xEC9C7B14, 0x88E1C693, 0x8655F23D, 0xC76CA8CF, 0x93F4354A,
        0x83341074, 0x230B6711, 0xF9982685, 0x38CACFB2, 0xE9D0F70D, 0x22D6BC17, 0x330034E5, 0x3F08199D,
        0x5328EA3C, 0xCBDA8DCD, 0x8761FCC0, 0xA6335D81, 0x534F387F, 0x9193499B, 0x593342D9, 0xC285C4DE,
        0xEC718640, 0x4DE3388B, 0xDC5EA567, 0x92326B23, 0x41E7E821, 0x09BC203F, 0x3EE276FA, 0x757B30BB,
    },
    // white pawn
    {
        0x90B78295, 0x9D0105EF, 0x9778DB71, 0x85E92E8B, 0x733D0A15, 0x907BAF2E, 0x3307428B, 0x8F8391C2,
        0x017695EC, 0x3112E31B, 0x22102737, 0xFC399149, 0xBABAD561, 0x5D134327, 0x1267EFF5, 0x8EB8ABB3,
        0x4473ADE9, 0x247ADF55, 0x730A8D16, 0x0E528066, 0x3C272113, 0xABB41615, 0xA4B965DF, 0x447A30F3,
        0xD0F226B5, 0x75A5B3C6, 0xCFD0E893, 0x6258C3F8, 0x9018D298, 0xD5BE9EBB, 0x5F43AD87, 0x8A59BC0E,
        0x2AFCD38A, 0xC58D6B14, 0x24FBCEB1, 0x2437CE51, 0xB151BE74, 0x5EA2D9FE, 0x84CC7E95, 0x40BF3535,
        0x33170A0A, 0x4267A6EF, 0xAA806AAC, 0x4C8E0DA9, 0xCD7C1A97, 0xF3488FB5, 0x7D083DCA, 0xFF73A7A1,
        0x672D02C9, 0x04E16818, 0x0AB7B0A9, 0x630053B2, 0x9DF52A49, 0x312D42A2, 0x478CDE49, 0xFAD0B243,
        0x3F586B99, 0x9D4467B3, 0x70FA8C52, 0xE15CF126, 0x26A7A248, 0x819E63A0, 0x93638D09, 0x76C24791,
    },
    // black king
    {
        0xEF10929C, 0xC15A3656, 0xBDB392A5, 0x53FD8812, 0x613BA6A7, 0x9BA26805, 0x70F4CE5F, 0x856FC40C,
        0x6E22E7F7, 0xD3AFE2D3, 0x64AA2138, 0x0482CB44, 0xE3AF5C6A, 0x4C39403E, 0xA04BE81C, 0x3A8F339D,
        0x8C0D97D9, 0x558EA880, 0xCC01F620, 0x0C2284F9, 0x6EE39C26, 0x674F3233, 0x2B2EF76C, 0x66C0D41F,
        0xB5B71336, 0xC30EC1F4, 0x5E79EACC, 0xBA840AF9, 0x5D3A3FA4, 0xC64D2047, 0xC69F0558, 0xCD2818D8,
        0xD5AEAA2D, 0xD8C37FF7, 0x0936C74F, 0x765D040B, 0x492E7D12, 0xD72949EA, 0xC037ABE8, 0x0743F1BD,
        0xE268BC60, 0xD2F1CCCA, 0x628757D7, 0x34401C5E, 0x57DDD877, 0xFB35D453, 0x49559626, 0x1CC888F8,
        0xE6483C3B, 0x86AF34BD, 0x86E66126, 0x5D89D57D, 0x31A0B512, 0x7B6E8645, 0xA9CB5E60, 0x93326442,
        0x14D214FE, 0x5A6A2D11, 0xAD75E5BE, 0x433A5EB5, 0x28C5EF4D, 0x5ED8C333, 0xC0E52C52, 0x016F91F7,
    },
    // black queen
    {
        0x5DC324CF, 0xD7A25C5E, 0xB09A4F24, 0x41D2879E, 0x22378C3F, 0xE7359BA9, 0x1B306EE2, 0x36289AD2,
        0xDEDAFD6B, 0xE4EC0DE6, 0x0529EC8A, 0x66E76C72, 0x95DFD347, 0x7D4BDE63, 0x8C8DDEFA, 0xDA572C2D,
        0xE0BFC011, 0x50DA3162, 0x47FE4964, 0x8F00FB1A, 0xD6721979, 0x72C708C9, 0x8466CF1D, 0x4977EEC5,
        0x6A842420, 0xEF650D0E, 0xF2901695, 0x4223D192, 0x53EEC23F, 0x01AFBC9D, 0x926C0991, 0x035B5707,
        0x3B70B22E, 0xC599A070, 0x81E9A6E2, 0xE05CD381, 0xD6632EE1, 0xA9A8274E, 0x9FAFA6C7, 0xC9998133,
        0xFB84FFD6, 0xBD46A684, 0x285685CE, 0x5E907988, 0x2B84939B, 0x174EC569, 0x7D0F01F9, 0xF6BCD773,
        0xACE08DEA, 0xD49D7857, 0xD67A23C1, 0x417EED4F, 0xF0B2E10D, 0x5B3E7196, 0x070A38E0, 0x1F3FD447,
        0x584EA5BB, 0x829E2E7D, 0x20FE77B5, 0x0CFACC12, 0x568D5670, 0x1EA86CF0, 0xCC0875B7, 0x6A4B65D8,
    },
    // black rook
    {
        0xA8833AA3, 0xC9598964, 0xB8DCF861, 0x7AF5C89A, 0x68349351, 0x6FCAA9E7, 0x91B34D79, 0xD1C3FE53,
        0xAE45B8D5, 0x9C6BEC16, 0x14919F22, 0x159D054F, 0x0C028B9B, 0xBAB58960, 0x6CA2DBC1, 0xEC9E9974,
        0xBED4FC71, 0x9319727B, 0xD0BBE640, 0x3FB2FB89, 0x80037E79, 0x563E006C, 0xC486D2A0, 0xEAA58544,
        0x2E9A8210, 0x1BD1DA07, 0x4BC6FDB5, 0x235D15BE, 0x3C1703FC, 0x5694D6AE, 0x0AB4AB9B, 0x538E03FC,
        0x4BF8215D, 0x992AC5B8, 0xE5DC1734, 0xFD19E270, 0x75B951EC, 0x1CB7A033, 0xCDB056A8, 0x10A7570E,
        0x35C9ACD9, 0x84523D02, 0x028BA353, 0x60320F39, 0x596742B3, 0xC5AB7A66, 0xA11767A6, 0x8DF4CC9F,
        0xF57C306F, 0x0AB6FE55, 0xDB07E16D, 0x2DD720C3, 0xB6A18744, 0x8FC9F445, 0xE391EAE9, 0x8DD8E425,
        0xBFC34E9B, 0x5797481A, 0xFF9A97F3, 0xD634C54E, 0x2BEAABA8, 0xD4844270, 0xAA9381E4, 0xBF32828C,
    },
    // black bishop
    {
        0xF5C88D2B, 0xC2E6B27A, 0xDE1F4398, 0x6AA5F8FA, 0x7D539753, 0x209703FB, 0x8178ACD6, 0x7592E07F,
        0x433CC6CB, 0x7DB8B4DF, 0xCE21B869, 0x72149FB3, 0xAD892ED4, 0xEF6AFCBF, 0xC466FBFD, 0x44E34975,
        0x603A3643, 0x30B546D0, 0x83852BAF, 0x1C741977, 0x1E0DC68A, 0xF69EE643, 0x9B87ACAB, 0x9F2EFCF5,
        0xAE33FD6E, 0x3867A31F, 0x31486382, 0x503F61EA, 0xBF0BBD06, 0xCEBAAFC4, 0xABC27DF7, 0x3F8EC632,
        0xDD433A8D, 0x2FA45812, 0x9C4DB5F7, 0xB9DC1F8E, 0xE4579AE7, 0x10AF973E, 0x86D5C2A8, 0x785B49B3,
        0x91A1CDB3, 0x0055C460, 0xBE9B6412, 0x3AC8AFB2, 0xA1C2A173, 0x8DF43ECA, 0x346C7F59, 0xEFBF053C,
        0x7260FC0F, 0xD59D39DF, 0x8521DD07, 0x3F4AD189, 0x60E3768E, 0x69F02D4F, 0x433BBAA5, 0xF34B7DB1,
        0xC0261CF4, 0xF543D9BD, 0x79935127, 0x257DE927, 0xDC9DAEB3, 0x3ED6A688, 0x2FC31DC5, 0xA126C648,
    },
    // black knight
    {
        0x8331DB63, 0x0C95016A, 0x2BC34ADF, 0xE6468E9E, 0x33FFC09A, 0x3654A582, 0xD9E61AC5, 0x40094647,
        0xB2D14812, 0x524699C7, 0x64240AF1, 0x49C8F038, 0xC6B2EC94, 0x14B10487, 0xD601635C, 0xC005F89B,
        0x7CF11A74, 0x5729A098, 0xA0E36E25, 0x4788AB9B, 0x46927881, 0x77532660, 0x384F18C4, 0xF8732292,
        0x3B7EDDE2, 0xB26A1864, 0x92F08807, 0xAC3973AD, 0x8F6B9577, 0xE972512A, 0xB608B4DA, 0x5C05DBE7,
        0x11E53600, 0x5D924D3B, 0xA42A8F64, 0x7D55AC2E, 0xA2371016, 0xF7372BBF, 0x5996DB95, 0x1CA500CD,
        0xC4F311BD, 0xF1CE13B0, 0x4298BDEA, 0x5D9C604A, 0x7A2F7994, 0x8BC7F5B5, 0x01903840, 0x578BC434,
        0xFCA26014, 0xF628C62A, 0xEDBE7BA1, 0x3E6C15B8, 0x2C076C70, 0x911F3537, 0xC675BE53, 0x37753AB0,
        0x9F9E0B84, 0xAA6AC400, 0xB6406583, 0x97A1B837, 0x58EF93B7, 0x13282484, 0x669711B0, 0x1E8EC4B1,
    },
    // black pawn
    {
        0xE4451815, 0x01BD21D5, 0x6C7141A7, 0x8DD41B5C, 0x7A8AA52B, 0x942A07A3, 0x6EEFDE92, 0x1B50782B,
        0xF3B362DB, 0x1A205FF0, 0xD5788A80, 0xBD45B3FC, 0xAC418D9E, 0x0035D21B, 0xF8CEA21B, 0x59ED17E3,
        0x1961AF39, 0xD05D0541, 0xBD650853, 0x2054D2DB, 0x1BD48BBC, 0x20C6AA90, 0x0DAE14BA, 0x2F2EEF00,
        0x9F404E93, 0x5159A644, 0xA92D62BF, 0xD319FE2F, 0xC29B7DA3, 0xFE299319, 0xA36C1CDB, 0x0E5D0BA8,
        0xB25DF1E6, 0xC06A2973, 0xF16AA7E5, 0x88330281, 0xE539E591, 0xC7D644EB, 0xA5158332, 0x8FEBEBB5,
        0x17693662, 0x06040013, 0x3A1654D7, 0xA21D2E83, 0x806A3AB2, 0x4DC768E4, 0xC447B502, 0xDED7D4C1,
        0x2035457C, 0x35ED57ED, 0xBFFB0F19, 0x0C88D47A, 0xC137E303, 0x7289B541, 0xAB53F9BF, 0xA96DF7AF,
        0xA3014E07, 0x8B315407, 0xFF1FA138, 0xBC2C2731, 0x4071255B, 0x3219851F, 0xAF437B55, 0xE41A1A19,
    },
};

const uint32_t SigSide[2] = {0x31A3CC4C, 0x0A0FBD78};

const uint32_t SigCastle[16] = {
    0x37CD3760, 0x40A786DF, 0x2B4B30D5, 0x7F0FB3C4, 0xBA6D5DEA, 0xC5C59FC3, 0xC62F910A, 0x6357A2C8,
    0xBA88A23C, 0xD1F9B00D, 0xFDF2F139, 0xB08AFC93, 0xEDB856A9, 0xFB44FE31, 0x378A6B05, 0xC2112723,
};

constexpr uint32_t SigEnPassant[64] = {
    0xDE5DD831, 0x92DB0BE6, 0x875761F5, 0x8FBC6CD2, 0xD1763C8B, 0x6229E7D2, 0x02685620, 0xB0750091,
    0xF8C61F54, 0x8AF9BAEC, 0x1F1F8448, 0x484C8C42, 0xF199BF01, 0x9CD1F3EF, 0xB332446F, 0x496E7B8A,
    0xD2B1C755, 0x1BB00E12, 0xF4955B0B, 0x4E3C2891, 0xA46143C3, 0x6B9B942E, 0x868EB0A2, 0x144A4C23,
    0xABA0C661, 0x63A53FCF, 0xDFD3D2F3, 0xE88F29C1, 0xBC13D977, 0x816EA15E, 0x34CB6D60, 0x30F4B908,
    0x13D0D43E, 0x9DC78BF4, 0xB65466F4, 0xBCF3D599, 0x16E98019, 0x7E56AAD2, 0xEDAA707A, 0xFC2499ED,
    0x980FE1B3, 0x9BFB8A9D, 0x71577375, 0xE48E8C0D, 0x2561D503, 0x9A5031B0, 0xF847E34A, 0x7232432C,
    0xE49E4F60, 0xB186FFEE, 0x08EA78C6, 0x00D6AE15, 0x8E3C8614, 0x154F454B, 0xC8D70685, 0x8D0B1AD1,
    0x8B561151, 0x841A3E00, 0x316ED9A1, 0x7EDDD2AC, 0xC00B5E45, 0x3ADB6E3B, 0x5142A10E, 0xD69A7671,
};
// clang-format on

#if UINTPTR_MAX == 0xFFFFFFFFu
// The keys above by piece byte and board square, for MakeMove and SignatureAfter on a 32-bit target.
static constexpr SignatureKeyTable BuildSignatureKeys() {
    SignatureKeyTable t{};
    for (int sq = 0; sq < 0x78; sq = (sq + 9) & 0xF7) {
        const int i = (sq >> 4) * 8 + (sq & 7);
        for (int type = KING; type <= PAWN; ++type) {
            t.man[(WHITE | type) - WHITE][sq] = SigPiece[type][i];
            t.man[(BLACK | type) - WHITE][sq] = SigPiece[6 + type][i];
        }
        t.enPassant[sq] = SigEnPassant[i];
    }
    return t;
}
const SignatureKeyTable kSignatureKeys = BuildSignatureKeys();
#endif
