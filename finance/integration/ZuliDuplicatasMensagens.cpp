// Texts of the trade-bill integration and of the invoice copy.
#include <platform/messages.h>

// Pairs message keys with their Portuguese texts in one static object, built with the program's
// other static objects before any caller asks for a text; nothing in the file uses it by name.
// Callers look a text up by its key, so renaming a key here means changing each place that asks
// for it. The %s marks take the caller's values in order: ZuliSDupPagamentoSemConta needs the
// payment, then the payable, then the supplier, and swapping two of them still compiles but names
// the wrong document. Long texts are adjacent literals that the compiler joins, so the space
// ending a piece keeps two words apart.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSDupLancamentoManual", "%s documento %s não foi integrado, lançamento já realizado de forma manual."},
    {"ZuliSDupTipoInvalido", "Tipo de movimento inválido: %s."},
    {"ZuliSDupPessoaSemEndereco", "Pessoa %s não possui endereço padrão cadastrado. Verifique !"},
    {"ZuliSDupPessoaNaoEncontrada", "Pessoa financeira %s não encontrada."},
    {"ZuliSDupParcelaInvalida", "Documento %s: parcela %s inválida, o documento não foi integrado."},
    {"ZuliSDupPagamentoSemConta",
     "Pagamento nº %s não pode ser integrado com o módulo Fiscal pois a Conta a Pagar relacionada (nº %s Fornecedor "
     "nº %s) deve ser lançada/exportada antes."},
    {"ZuliSDupRecebimentoSemConta",
     "Recebimento nº %s não pode ser integrado com o módulo Fiscal pois a Conta a Receber relacionada (nº %s Cliente "
     "nº %s) deve ser lançada/exportada antes."},
    {"ZuliSDupRecebimentoSemEntrada",
     "Recebimento nº %s não pode ser integrado com o módulo Fiscal pois a duplicata de entrada da empresa cliente "
     "(nº %s Empresa nº %s) deve ser lançada/exportada antes."},
    {"ZuliSDupMultiplasParcelas",
     "Recebimento duplicata de saída %s não foi integrado, lançamento de múltiplas parcelas foi realizado de forma "
     "manual no módulo Fiscal, deve conter apenas uma parcela. Realize o ajuste das parcelas no módulo fiscal ou "
     "integre novamente o registro da duplicata. "},
    {"ZuliSDupSemConstrutorRetidos",
     "O módulo Fiscal não está disponível: os impostos retidos dos recebimentos não foram integrados."},
    {"ZuliSExportNFSomenteFirebird", "Somente o banco de dados FireBird é suportado como destino da exportação."},
    {"ZuliSExportNFArquivoInexistente", "O banco de dados %s não existe."},
    {"ZuliSExportNFMesmoBanco", "O banco de dados %s é o próprio banco do sistema."},
    {"ZuliSExportNFConexao", "Ocorreu um problema com a nova conexão!"},
    {"ZuliSExportNFFalhaPasso", "Ocorreu um problema durante a exportação dos dados!"},
    {"ZuliSExportNFTabela", "Tabela %s: "},
    {"ZuliSExportNFDestino", "Banco de destino: %s"},
    {"ZuliSExportNFNadaGravado", "A exportação foi interrompida: nada foi gravado no banco de destino."},
};
