// Texts of the Ginfes and GissOnline batch, of the fixed-width text batches and of the own-layout base.
#include <platform/messages.h>

namespace {

// Registers Portuguese message texts under their keys while the program's static objects are being
// built, before main runs. Nothing names the object, which the unnamed namespace keeps private to
// this source, so its object file has to be linked in for the keys to exist. A caller asks by key
// and gives the arguments in placeholder order, and their kinds must match: ZuliSRpsTxtCampoLongo
// takes the field, the record, the length found, the length allowed and the value. Its two %d
// stand for different things, and swapping them would still format without complaint.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSRpsGinfesSemInscrMunic", "Prestador dos servicos sem INSCRIÇÃO MUNICIPAL."},
    {"ZuliSRpsGinfesLoteNaoGerado", "Lote RPS não gerado"},
    {"ZuliSRpsDsfSemItens", "Nota %d %s não possui ítens."},
    {"ZuliSRpsDsfQuantidade", "O serviço %s tem quantidade zero ou negativa."},
    {"ZuliSRpsGinfesCpfCnpj", "Cliente %d com CPF/CNPJ invalidos :%s"},
    {"ZuliSRpsGinfesRazao", "Cliente %d com RAZAO SOCIAL incorreto :%s"},
    {"ZuliSRpsGinfesCep", "Cliente %d com CEP incorreto :%s"},
    {"ZuliSRpsGinfesLogradouro", "Cliente %d com LOGRADOURO incorreto :%s"},
    {"ZuliSRpsGinfesBairro", "Cliente %d com BAIRRO incorreto :%s"},
    {"ZuliSRpsGinfesValorZero", "Nota Fiscal%d com Valor Total = 0,00"},
    {"ZuliSRpsGinfesSemCodigoMunicipal", "Serviço %s sem código municipal"},
    {"ZuliSRpsGinfesForaLatin1",
     "O campo %s tem o caractere \"%s\", que o arquivo do lote (ISO-8859-1) não comporta: corrija o cadastro."},
    {"ZuliSRpsGinfesNaoGravou", "O arquivo %s não pôde ser gravado: %s"},
    {"ZuliSRpsGinfesSemCertificado", "Para enviar o Lote RPS, você deve escolher um certificado da lista."},
    {"ZuliSRpsGinfesErroEnvio", "Erro ao enviar o Lote RPS para o sistema da prefeitura: %s"},
    {"ZuliSRpsGinfesConsultaErroDesconhecido", "Erro Desconhecido"},
    {"ZuliSRpsGinfesConsultaVazia", "a resposta não tem um documento XML"},
    {"ZuliSRpsTxtTipoInscricao", "Tipo Inscrição Federal do tomador é inválida."},
    {"ZuliSRpsTxtSemCnae", "Complemento do RPS não possui CÓDIGO CNAE cadastrado."},
    {"ZuliSRpsTxtCampoLongo",
     "O campo %s do registro %s tem %d caracteres e o leiaute admite %d: o valor \"%s\" não cabe no arquivo."},
    {"ZuliSRpsTxtLoteNaoGerado", "Lote RPS não gerado."},
    {"ZuliSRpsTxtTomadorComLetras", "RPS \"%s\" do cliente %d - %s (CNPJ %s) não incluído no lote: %s."},
    {"ZuliSRpsTxtEscritorioComLetras", "Lote RPS não gerado: o CNPJ do escritório %s tem letras e %s."},
};

}  // namespace
