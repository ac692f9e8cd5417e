// Texts of the ABRASF 2.0x providers.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSNfseAbaseRpsJaEnviado", "RPS já enviado (nº %s, série %s)"},
    {"ZuliSNfseAbaseErroDesconhecido", "Erro Desconhecido"},
    {"ZuliSNfseAbaseVerErrosNoSite",
     "Para verificar os erros de processamento, por favor efetue o login no site %s e acesse o menu Nota Fiscal / "
     "Lotes de RPS"},
    {"ZuliSNfsePublicSoftRotulo", "RPS nº %s, Série %s: "},
    {"ZuliSNfsePublicSoftSemExigibilidade",
     "Exigibilidade ISS inválida ou não informado. Por favor acesse o menu Movimentos \\ Faturamento \\ Complemento "
     "Nota Fiscal - RPS"},
    {"ZuliSNfsePublicSoftSemRegime",
     "Regime Especial Tributação inválido ou não informado. Por favor acesse o menu Movimentos \\ Faturamento \\ "
     "Complemento Nota Fiscal - RPS"},
    {"ZuliSNfsePublicSoftCnae",
     "Código CNAE informado no complemento não consta no cadastro do contribuinte da prefeitura.  Por favor acesse o "
     "menu Movimentos \\ Faturamento \\ Complemento Nota Fiscal - RPS"},
    {"ZuliSNfseADMAutenticacao",
     "Autenticação inválida. O CPF ou a senha do usuário estão incorretos. Verifique a configuração \"CPF\" e o "
     "campo \"Senha Web Service\" no menu \"Cadastros \\ NFSe \\ Configuração de Sistema NFSe\""},
    {"ZuliSNfseADMErroDesconhecido", "Erro desconhecido"},
};

}  // namespace
