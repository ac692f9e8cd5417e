#include <platform/messages.h>

// Texts the office configuration raises, added to the catalogue when the library
// is loaded.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCaixaPlanoDctoSintetico", "A conta do plano para descontos deve ser analítica."},
    {"ZuliSCaixaPlanoJuroSintetico", "A conta do plano para juros deve ser analítica."},
    {"ZuliSCaixaPlanoMultaSintetico", "A conta do plano para multas deve ser analítica."},
    {"ZuliSCaixaPlanoTarifa", "A conta do plano para tarifas bancárias deve ser analítica."},
    {"ZuliSCfgEscritorioEmpresaFilial",
     "O escritório não tem empresa e estabelecimento informados; a contabilização não pode ser ativada."},
};
