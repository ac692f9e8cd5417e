#include <platform/messages.h>

// Texts the maintenance processes raise, added to the catalogue when the library
// is loaded. The period checks are also the selection's, and the users' billing
// period the billing run's: each part that raises a text declares it, with the
// same words, so that either stands alone.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"SekoSPeriodoCtbFinalInvalido", "Data final do período inválida."},
    {"SekoSPeriodoCtbFinalMenor", "A data inicial do período não pode ser posterior à data final."},
    {"SekoSPeriodoCtbInicialInvalido", "Data inicial do período inválida."},
    {"ZuliSPeriodoFatUsuNaoEspecificado", "Período de faturamento dos usuários não especificado no escritório."},
    {"ZuliSPeriodoLimitePeriodoUsuario", "O período deve estar dentro do limite permitido aos usuários: de %s a %s."},
    {"ZuliSAlterarEstrCaixaPlanoAtencao",
     "Atenção: a alteração da estrutura reclassifica todas as contas dos grupos alterados do plano de contas. "
     "Faça uma cópia de segurança do banco de dados antes de continuar."},
    {"ZuliSAlterarEstrCaixaPlanoConfirmacao", "Confirma a alteração da estrutura do plano de contas?"},
    {"ZuliSAlterarEstrCaixaPlanoErroFinal", "A estrutura do plano de contas não foi alterada. Erro encontrado:"},
    {"ZuliSAlterarEstrCaixaPlanoErroFormato", "A classificação %s não pode ser convertida para %s."},
    {"ZuliSAlterarEstrCaixaPlanoExecutar", "Alterando a estrutura do plano de contas..."},
    {"ZuliSAlterarEstrCaixaPlanoInexistente", "Configuração do plano de contas não encontrada."},
    {"ZuliSAlterarEstrCaixaPlanoMascFormatoIvalido", "Formato inválido na nova máscara do grupo %s."},
    {"ZuliSAlterarEstrCaixaPlanoMascIgual", "A nova máscara do grupo %s é igual à atual; o grupo não será alterado."},
    {"ZuliSAlterarEstrCaixaPlanoMascMaior", "A nova máscara do grupo %s tem mais de 30 caracteres."},
    {"ZuliSAlterarEstrCaixaPlanoMascNaoInformada", "Nenhuma nova máscara foi informada."},
    {"ZuliSAlterarEstrCaixaPlanoResultado", "Estrutura do plano de contas alterada: %d conta(s) reclassificada(s)."},
    {"ZuliSApenasClassifInicial", "Informe apenas o primeiro dígito da classificação (o grupo)."},
    {"ZuliSCaixaPlanoComDados", "O plano de contas já possui contas cadastradas."},
    {"ZuliSContaCtbAnalitica", "A conta contábil do grupo escolhido é analítica; escolha um grupo sintético."},
    {"ZuliSGruposCtbMascaraDiferente", "Os grupos escolhidos têm máscaras contábeis diferentes."},
    {"ZuliSImpClientePessoa", "Há mais de uma pessoa com o CNPJ/CPF do estabelecimento."},
    {"ZuliSSemRegCaixaPlano", "Nenhuma conta encontrada nos grupos alterados."},
};
