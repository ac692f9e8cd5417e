// Texts of the own-layout providers NotaControl, DSF and IPM.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSRpsNcAssinado", "Lote RPS assinado gravado em %s"},
    {"ZuliSRpsNcNumero", "Cliente %d com NUMERO incorreto :%s"},
    {"ZuliSRpsNcNenhumaIncluida", "Nenhuma nota da faixa informa pôde ser incluída no lote RPS"},
    {"ZuliSRpsNcRegimeInvalido", "Número: %d, série: %s"},
    {"ZuliSRpsNcSemCliente", "O serviço ServicosSoap da NotaControl não está disponível nesta instalação."},
    {"ZuliSRpsNcRecebido",
     "O lote RPS nº %d foi recebido com sucesso pelo site da prefeitura. O protocolo de recebimento é %s."},
    {"ZuliSRpsNcRecusado", "O sistema da prefeitura recusou o lote RPS devido a %d problema(s)."},
    {"ZuliSRpsNcRibeiraoRegime",
     "A estrutura do XML foi rejeitada devido a %d RPSs com \"Regime Especial Tributação\" inválido para o município "
     "de Ribeirão Preto-SP"},
    {"ZuliSRpsNcRibeiraoCorrigir",
     "Por favor, verifique o campo \"Regime Especial Tributação\" dos RPSs listados acima no menu Movimentos \\ "
     "Faturamento \\ Complemento Nota Fiscal - RPS"},
    {"ZuliSRpsNcRespostaIlegivel",
     "A resposta da prefeitura não pôde ser lida: nenhum protocolo foi registrado. Consulte o arquivo %s e, se o lote "
     "foi recebido, consulte-o pelo protocolo."},
};

}  // namespace

namespace {

const platform::Vdconsts::RegistroMensagens mensagensDsf{
    {"ZuliSRpsDsfSemInscrMunic", "Escritório/Prestador dos serviços sem INSCRIÇÃO MUNICIPAL."},
    {"ZuliSRpsDsfDescontoMaior", "RPS %d (Série %s) com bonificação/desconto maior que faturamento/ressarcimento."},
    {"ZuliSRpsDsfSemCodigoFederal", "Municípios da prestação de serviço não possui código federal."},
    {"ZuliSRpsDsfCidadeTomador", "O município do cliente não possui código federal válido."},
    {"ZuliSRpsDsfPastaNaoCriada", "A pasta %s não pôde ser criada."},
    {"ZuliSRpsDsfSemTransporte",
     "O envio de lote RPS do DSF (%s) não está disponível nesta instalação: o lote foi gravado e não foi enviado."},
    {"ZuliSRpsDsfErroDesconhecido",
     "Ocorreu um erro desconhecido na tentativa de envio do Lote RPS. Por favor tente novamente"},
    {"ZuliSRpsDsfRespostaIlegivel",
     "A resposta da prefeitura não pôde ser lida: nenhum protocolo foi registrado. Consulte o arquivo %s."},
    {"ZuliSRpsDsfComProblemas",
     "O Lote RPS não pôde ser processado pelo sistema da prefeitura, pois o mesmo possui problemas."},
    {"ZuliSRpsDsfEnviado",
     "O lote RPS número %d foi enviado com sucesso. O número do Lote RPS no sistema da prefeitura é: %s."},
    {"ZuliSRpsDsfOperacaoIndisponivel", "A operação \"%s\" do DSF não está disponível nesta instalação."},
    {"ZuliSRpsDsfEnvioSemLote", "Envio DSF sem remetente ou lote válidos (\"%s\", \"%s\")."},
    {"ZuliSRpsDsfArquivoAusente", "O arquivo do lote %s não existe: gere o lote RPS novamente."},
    {"ZuliSRpsDsfSemPorta", "O serviço LoteRps do DSF não está disponível nesta instalação."},
    {"ZuliSRpsDsfCancelamentoCampo",
     "O pedido de cancelamento do DSF não foi montado: o campo %s deve ter somente dígitos (\"%s\")."},
    {"ZuliSRpsDsfConsulteRetorno", "Para maiores informações, consulte o arquivo de retorno: %s"},
};

}  // namespace

namespace {

const platform::Vdconsts::RegistroMensagens mensagensIpm{
    {"ZuliSRpsIpmForaLatin1", "RPS %s: o caractere \"%s\" não pode ser gravado na codificação ISO-8859-1 do arquivo."},
    {"ZuliSRpsIpmArquivoGerado", "Arquivo com RPS da nota Nº %s (série %s) gerado com sucesso em %s"},
    {"ZuliSRpsIpmSemEletron",
     "Para efetuar a geração das NFSe, você deve executar e logar no sistema Eletron (ele deve estar instalado no "
     "diretório de instalação do Tarvelo, na pasta NFSe/IPM). "},
    {"ZuliSRpsIpmPendentes", "%d RPS ainda não foram processados pelo sistema da prefeitura:"},
    {"ZuliSRpsIpmNfseGerada", "NFSe nº %s gerada pelo sistema da prefeitura com sucesso"},
    {"ZuliSRpsIpmRpsComProblemas",
     "RPS %s %s apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe não gerada"},
    {"ZuliSRpsIpmRespostaIlegivel", "RPS %s %s: a resposta do sistema Eletron não pôde ser lida. NFSe não gerada"},
    {"ZuliSRpsIpmConsulteArquivo", "Para mais informações, consulte o arquivo %s"},
};

}  // namespace
