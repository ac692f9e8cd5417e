// Texts of the own-layout providers.
#include <platform/messages.h>

namespace {

// Filled while static objects are initialised; the callers find a text by its key at run time, so
// a key changed here and not at its call still compiles. NoTipado::Inteiro, for one, looks up
// "ZuliSXmlInteiroInvalido" as it throws, passing the element's name and then the text found:
// "numero" and "12a" give: O elemento "numero" deve conter um número inteiro, mas contém "12a".
// The placeholders take their arguments by position, so a rewording keeps their count, kinds and
// order. The names here are local to this file: linked from a static library, it needs something
// else to pull it in, or the texts are never registered.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSBetha1RpsSemItens", "Não foi possível incluir o RPS n° %d (série \"%s\") no lote pois já está cancelado."},
    {"ZuliSBetha1Numero", "Cliente %d com NUMERO incorreto :%s"},
    {"ZuliSBetha1SemConfiguracao", "o escritório não tem configuração de NFS-e."},
    {"ZuliSBetha1ConfigIlegivel", "Não foi possível enviar o lote RPS: %s"},
    {"ZuliSBetha1Fora",
     "Lote RPS não foi aceito devido ao seguinte problema: Arquivo XML do Lote RPS está fora do padrão. Causa: %s"},
    {"ZuliSBetha1Recusado", "Lote RPS não foi aceito devido ao seguinte problema: %s"},
    {"ZuliSBetha1SemProtocolo", "Erro na comunicação com o Web Service da Prefeitura. Tente novamente mais tarde."},
    {"ZuliSBetha1Enviado", "O lote RPS número %s foi enviado com sucesso. O protocolo de recebimento é: %s."},
    {"ZuliSBetha1Nota", "Nota nº %s, série %s"},
    {"ZuliSBetha1RespostaInvalida", "Erro: retorno do Web Service não é um XML válido."},
    {"ZuliSBetha1ConsulteSite", "Para consultar o status do lote RPS, acesse o site da Prefeitura."},
    {"ZuliSBetha1ConsulteSiteLote",
     "Para obter mais informações sobre o lote já emitido, acesse o site da Prefeitura."},
    {"ZuliSBetha1SituacaoFora", "Erro: arquivo XML da consulta não está no padrão."},
    {"ZuliSBetha1SituacaoErro", "Erro ao processar Lote RPS: %s"},
    {"ZuliSBetha1SituacaoIlegivel",
     "A resposta da consulta de situação do lote RPS não foi reconhecida: consulte o lote mais tarde pelo protocolo."},
    {"ZuliSBetha1Pendente",
     "Atenção: Lote RPS enviado, porém ainda não foi recebido/processado pelo sistema da Prefeitura. Acesse o site da "
     "Prefeitura para verificar a situação do lote."},
    {"ZuliSBetha1Processado", "Lote RPS processado com sucesso."},
    {"ZuliSBetha1NfseIncompleta", "uma NFS-e da resposta veio sem número do RPS ou código de verificação"},
    {"ZuliSBetha1NfseNaoGravadas",
     "As NFS-e do lote de protocolo %s não foram gravadas nas notas (%s): consulte o lote novamente."},
    {"ZuliSProprioTipoInscr",
     "O cliente %d está cadastrado com um tipo de inscrição que não corresponde ao número %s: o RPS segue pelo "
     "número."},
    {"ZuliSXmlInteiroInvalido", "O elemento \"%s\" deve conter um número inteiro, mas contém \"%s\"."},
    {"ZuliSJoinvilleSituacao", "Cliente %d com SITUÇÃO DO CLIENTE incorreto :%s"},
    {"ZuliSJoinvilleInscricao", "Cliente %d com INSCRIÇÃO MUNICIPAL incorreta :%s"},
    {"ZuliSBetha1ArquivoEnvio", "Arquivo enviado ao Web Service: %s"},
};

}  // namespace
