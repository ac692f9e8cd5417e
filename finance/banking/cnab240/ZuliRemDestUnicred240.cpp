// Unicred's CNAB 240 (layout 50, banks 091 and 136): the records carry bank
// 136 whatever the account's code, the occurrence the user chose at 16-17 of
// every segment and R for every title; the file header carries the number
// read, the batch header the next one.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

// Writes the remittance from the shared standard records, with small helpers for the fields that
// recur in several of them, and reads the return through LerTU. The occurrence runs through the
// whole writing side: LerCorrida stores it, ValidarParametros checks it, and Segmento stamps it on
// P, Q and R, so the three must happen in that order. The return uses no state of the run.
class TZuliRemDestUnicred240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // Kept as received; the check and the stamp each trim it, while the error message shows it
  // untrimmed.
  void LerCorrida(const zuli::remessa::Corrida& c) override { FOcorrencia = c.Texto("pIdentificacaoOcorrencia"); }

  // T 39-57 within the accounts of either code; only "06" and "09" settle.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    // The header must say 136, even when the cash account is registered under 91.
    l.bancos = {QStringLiteral("136")};
    l.nossoNumero = [](const QString& t, int linha) {
      return NumeroDoTitulo(t, 39, 57, linha, QStringLiteral("Nosso Número"));
    };
    l.liquidacoes = {QStringLiteral("06"), QStringLiteral("09")};
    LeituraTU r = LerTU(caminho, l);
    // Unicred's accounts stand under either of its codes.
    return {r.titulos, ContaDoCabecalho(r, {136, 91})};
  }

 protected:
  // The records carry 136 whatever the account's code.
  QString Banco(const Execucao&) const override { return QStringLiteral("136"); }
  void ValidarParametros(const ValoresGravar&) override {
    static const QStringList ocorrencias{"01", "02", "06", "09", "18", "19"};
    if (!ocorrencias.contains(FOcorrencia.trimmed()))
      throw Error(Vdconsts::text("ZuliSCnab240Ocorrencia", FOcorrencia));
  }

  // A segment with the chosen occurrence at 16-17.
  Registro Segmento(Registro r) const { return r.Trocar({{16, 2, X, FOcorrencia.trimmed()}}); }
  // The agency's digit and the assignor code, from the file header's 58 (the batch header's 59).
  static Campos Cedente(int de, const Execucao& e) {
    return {
        {de, 1, A, e.Texto("DigitoAgencia").trimmed()},
        {de + 1, 14, N, Nutil::SoDigitosOuZero(e.Texto("CodigoCedente")), "Código do Cedente"},
    };
  }
  // Used for the office in the batch header and for the payer in segment Q, both at 19-33; the
  // column names choose whose registration is read.
  static Campo Inscricao(int de, const Execucao& e, const char* tipo, const char* numero, const char* nome) {
    return {de, 15, N, InscricaoComCpf(e.Texto(tipo), e.Texto(numero)), nome};
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = CabecalhoArquivoPadrao(e, "085");
    r.Trocar(Cedente(58, e));
    // These fields run on from 167 to 240, so the widths 5, 3 and 66 have to keep their sum.
    r.Trocar({{103, 30, A, "UNICRED DO BRASIL"}, {167, 5, A, ""}, {172, 3, A, "000"}, {175, 66, A, ""}});
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = CabecalhoLotePadrao(e, "044");
    r.Trocar({Inscricao(19, e, "TipoInscr", "InscrFederal", "Inscrição do Escritório")});
    r.Trocar(Cedente(59, e));
    r.Trocar({
        {184, 8, N, e.NumeroNovo(), "Número do arquivo"},
        {192, 8, D8, e.data},
        {200, 8, A, ""},
        {208, 2, A, "00"},
        {210, 31, A, ""},
    });
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    // With option "3" the title's number goes out as zero at 38-48; otherwise it is the stored one
    // without its "-", "123-4" becoming "1234".
    const bool doBanco = v._AEmissaoBoleto.trimmed() == QLatin1String("3");

    Registro p = Segmento(SegmentoPPadrao(e));
    // Applied after the stamp. The blanks at 119-126 and 142-220 clear what the standard segment
    // holds there.
    p.Trocar({
        {23, 1, A, e.Texto("DigitoAgencia").trimmed()},
        {37, 1, A, "0"},
        {38, 11, N, doBanco ? QStringLiteral("0") : e.Texto("NossoNumero").remove(u'-'), "Nosso Número"},
        {49, 8, A, ""},
        {57, 2, A, "21"},
        {59, 4, A, ""},
        {101, 6, A, ""},
        {107, 3, A, "N N"},
        {119, 8, A, ""},
        {142, 79, A, ""},
        {224, 4, A, ""},
        {230, 11, A, ""},
    });

    // The CEP fills two numeric fields: "01310100" gives "01310" at 129-133 and "100" at 134-136.
    // With five digits or fewer the second part is empty.
    const QString cep = Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente"));
    Registro q = Segmento(SegmentoQPadrao(e));
    q.Trocar({
        Inscricao(19, e, "TipoInscrCli", "InscrFederalCli", "Inscrição do Pagador"),
        {129, 5, N, cep.left(5), "CEP do Pagador"},
        {134, 3, N, cep.mid(5, 3), "Sufixo do CEP do Pagador"},
        {137, 15, AD, Limpar(e.Texto("NomeMunic")).left(15)},
        {152, 2, A, e.Texto("SiglaEstado")},
        {154, 87, A, ""},
    });

    Registro r = Segmento(SegmentoRPadrao(e));
    // Position 66 and the value at 75-89 are left as SegmentoRPadrao wrote them, while the date at
    // 67-74 is blanked.
    r.Trocar({{18, 48, A, ""}, {67, 8, A, ""}, {90, 151, A, ""}});

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    // The zeros cover 47-123, right after the totals block; the two lists go in as one
    // replacement.
    return TrailerLotePadrao(e).Trocar(CobrancaSimples(e) + Campos{{47, 77, N, 0}}).Texto();
  }

  QString ContasNoTrailer() const override { return QStringLiteral("000001"); }

 private:
  QString FOcorrencia;
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarUnicred240() {
  return std::make_unique<TZuliRemDestUnicred240>();
}

// The code after each "=" is what reaches FOcorrencia. The default, "01", is one ValidarParametros
// accepts.
static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestUnicred240",
    .fabrica = zuli::cnab240::CriarUnicred240,
    .remessas = {{50,
                  "Unicred - Padrão CNAB 240",
                  {91, 136},
                  {.toma = {"pIdentificacaoOcorrencia"},
                   .dispensa = {"pTipoCobranca", "pEspecieTitulo"},
                   .listas = {{"pIdentificacaoOcorrencia",
                               {"Entrada de Títulos - Remessa=01\r\nPedido de Baixa=02\r\nAlteração de "
                                "Vencimento=06\r\nProtestar=09\r\nSustar Protesto e Manter em Carteira=11\r\n"
                                "Alteração número controle do Participante - de Seu número=22\r\nAlterar dados do "
                                "Pagador=23\r\nSustar Protesto e Baixar Título=25\r\nProtesto automático=26\r\n"
                                "Alteração de Carteira=40",
                                "01"}}}}}},
    .retornos = {{.numero = 50, .legenda = "Unicred - Padrão CNAB 240", .tarifa = true}},
}};
