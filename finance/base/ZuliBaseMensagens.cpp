#include <platform/messages.h>

// Texts the office services raise, added to the catalogue when the library is
// loaded.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSTipoCaixaPlanoCaixaConta", "A conta do plano de contas deve ser analítica."},
    {"ZuliSTipoGrupoPlanoCaixaContaRes", "O grupo %s do plano de contas é do tipo Ativo e não pode ser usado aqui."},
    {"HiroSInscrEstadualInvalidaSintegra", "Inscrição estadual inválida segundo as regras do SINTEGRA."},
};
