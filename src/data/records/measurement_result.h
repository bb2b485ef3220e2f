// Evaluation results of one measurement: one block per evaluation algorithm. Each block's layout
// is byte for byte the algorithm's payload in a `.res` header, so a payload is copied in whole.
// Field names are the database column names.
#pragma once

#include <cstdint>

struct CcKorvStdResult {
    float Contrast;
    float Sharpness;
    float Sharpness_Q;
    float Waviness;
    float Dimension;
    float Quality;
    float Harmony;
    uint8_t unread[36];
};

struct CcRenaultResult {
    int8_t COPR;
    uint8_t unread[15];
};

struct WsBandsResult {
    float Sa_A;
    float Sa_B;
    float Sa_C;
    float Sa_D;
    float Sa_E;
    float Sa_LW;
    float Sa_SW;
};

struct CcWsBandsResult : WsBandsResult {
    uint8_t unread[24];
};

struct EcRmKorvStdResult {
    float ORa;
    float ORq;
    float Waviness;
    float Quality;
    // Not shown or stored; a version-3 header fills the first.
    float unread[2];
};

struct EcRmGmStdResult {
    float Sa_App;
    float Rax_App;
    float Ray_App;
    float Rsm_App;
    float Sa_Peel;
    float Rax_Peel;
    float Ray_Peel;
    float Rsm_Peel;
    float Sa_Band_B;
    float Rax_Band_B;
    float Ray_Band_B;
    float Rsm_Band_B;
    float Sa_Band_C;
    float Rax_Band_C;
    float Ray_Band_C;
    float Rsm_Band_C;
    float Sa_LW;
    float Rax_LW;
    float Ray_LW;
    float Rsm_LW;
    float Sa_SW;
    float Rax_SW;
    float Ray_SW;
    float Rsm_SW;
};

struct EcRmVwStdResult {
    float Wa_OP8;
    float Wsa_1_5;
};

struct EcRmORoughResult {
    int32_t B1_Filter_Type; // BandFilterType code
    int32_t B2_Filter_Type; // BandFilterType code
    float B1_Low_Limit;
    float B1_High_Limit;
    float B2_Low_Limit;
    float B2_High_Limit;
    float B1_Sa;
    float B1_Rax;
    float B1_Ray;
    float B1_Rsm;
    float B2_Sa;
    float B2_Rax;
    float B2_Ray;
    float B2_Rsm;
};

static_assert(sizeof(CcKorvStdResult) == 64);
static_assert(sizeof(CcRenaultResult) == 16);
static_assert(sizeof(CcWsBandsResult) == 52);
static_assert(sizeof(WsBandsResult) == 28);
static_assert(sizeof(EcRmKorvStdResult) == 24);
static_assert(sizeof(EcRmGmStdResult) == 96);
static_assert(sizeof(EcRmVwStdResult) == 8);
static_assert(sizeof(EcRmORoughResult) == 56);

// Value-initialised (MeasurementResult{}) every value is zero.
struct MeasurementResult {
    // Read by the database writer; no reader fills them.
    int32_t algo_type;
    int32_t batch;
    int32_t count;

    CcKorvStdResult ccKorvStd;
    CcRenaultResult ccRenault;
    CcWsBandsResult ccWsBands;
    WsBandsResult ecRmWsBands;
    EcRmKorvStdResult ecRmKorvStd;
    EcRmGmStdResult ecRmGmStd;
    EcRmVwStdResult ecRmVwStd;
    EcRmORoughResult ecRmORough;
};
